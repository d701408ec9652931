/*
 * Converts between window points, drawable pixels and canvas units, all through the one Letterbox
 * that fitCanvas() computes.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace fv::sdl {

Letterbox fitCanvas(int pixelW, int pixelH) {
  if (pixelW <= 0 || pixelH <= 0) return {};
  const float w = static_cast<float>(pixelW);
  const float h = static_cast<float>(pixelH);
  // The tighter side sets the scale: 1440 x 1280 pixels give min(2, 1) = 1, so offsetX is 360 and
  // offsetY is 0.
  const float scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
  return {scale, (w - kCanvasWidth * scale) / 2, (h - kCanvasHeight * scale) / 2};
}

Vec2 pixelToCanvas(const Letterbox& box, Vec2 pixel) {
  if (box.scale <= 0) return {-1, -1};
  return {(pixel.x - box.offsetX) / box.scale, (pixel.y - box.offsetY) / box.scale};
}

Vec2 canvasToPixel(const Letterbox& box, Vec2 canvas) {
  return {box.offsetX + canvas.x * box.scale, box.offsetY + canvas.y * box.scale};
}

Vec2 windowToCanvas(Vec2 windowPoint, int windowW, int windowH, int pixelW, int pixelH) {
  if (windowW <= 0 || windowH <= 0) return {-1, -1};
  // Window points become pixels first: in a 720 x 1280 window with 1440 x 2560 pixels, (100, 50)
  // becomes (200, 100), then (100, 50) on the canvas.
  const Vec2 pixel{windowPoint.x * static_cast<float>(pixelW) / static_cast<float>(windowW),
                   windowPoint.y * static_cast<float>(pixelH) / static_cast<float>(windowH)};
  return pixelToCanvas(fitCanvas(pixelW, pixelH), pixel);
}

PixelRect canvasPixelRect(const Letterbox& box) {
  // Edges are rounded, then subtracted.
  const int x0 = static_cast<int>(std::lround(box.offsetX));
  const int y0 = static_cast<int>(std::lround(box.offsetY));
  const int x1 = static_cast<int>(std::lround(box.offsetX + kCanvasWidth * box.scale));
  const int y1 = static_cast<int>(std::lround(box.offsetY + kCanvasHeight * box.scale));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace fv::sdl
