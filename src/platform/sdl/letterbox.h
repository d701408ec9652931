#pragma once

#include "engine/geometry.h"

namespace fv::sdl {

// How the 720 x 1280 canvas sits in a target of some pixel size: scaled to fit, centred, with
// bars on the two sides that are left over.
struct Letterbox {
  float scale = 0;
  float offsetX = 0;
  float offsetY = 0;
};

// A pixel rectangle, used for the canvas area inside the bars.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Fits the canvas into a target of pixelW x pixelH pixels. An empty target gives scale 0.
Letterbox fitCanvas(int pixelW, int pixelH);

// Maps a point in target pixels to canvas units. A point in a bar lands outside the canvas;
// with scale 0 (an empty target) every point lands at (-1, -1).
Vec2 pixelToCanvas(const Letterbox& box, Vec2 pixel);

// Maps a canvas point to target pixels.
Vec2 canvasToPixel(const Letterbox& box, Vec2 canvas);

// Maps a point in window coordinates to canvas units, for a window of windowW x windowH
// coordinates whose drawable is pixelW x pixelH pixels (the two differ on high-DPI screens).
Vec2 windowToCanvas(Vec2 windowPoint, int windowW, int windowH, int pixelW, int pixelH);

// The canvas area in whole pixels: what lies outside it is bar.
PixelRect canvasPixelRect(const Letterbox& box);

}  // namespace fv::sdl
