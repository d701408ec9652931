/*
 * Checks how the 720 x 1280 canvas is fitted into a window of any shape, and how points are
 * carried between window, pixels and canvas. The fit yields one scale and an offset for the bars;
 * both mappings depend on these, so the fit is tested first and the mappings after it.
 */
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace fv::sdl {
namespace {

struct FitCase {
  const char* name;
  int pixelW;
  int pixelH;
  Letterbox expected;
  PixelRect canvas;
};

// The scale is the smaller of width / 720 and height / 1280, and the space left over is halved.
// For 1280 x 720 it is 0.5625, so the canvas is 405 pixels wide with 437.5 on each side, and the
// pixel rectangle rounds that to 438. An empty window gives zeros throughout.
TEST(Letterbox, FitsTheCanvasAndCentresIt) {
  const FitCase cases[] = {
      {"exact fit", 720, 1280, {1.0f, 0, 0}, {0, 0, 720, 1280}},
      {"exact fit, twice as dense", 1440, 2560, {2.0f, 0, 0}, {0, 0, 1440, 2560}},
      {"the default window", 450, 800, {0.625f, 0, 0}, {0, 0, 450, 800}},
      {"wide window: bars left and right", 1000, 1280, {1.0f, 140, 0}, {140, 0, 720, 1280}},
      {"landscape window", 1280, 720, {0.5625f, 437.5f, 0}, {438, 0, 405, 720}},
      {"tall phone: bars above and below", 1080, 2400, {1.5f, 0, 240}, {0, 240, 1080, 1920}},
      {"empty window", 0, 800, {0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox box = fitCanvas(c.pixelW, c.pixelH);
    EXPECT_FLOAT_EQ(box.scale, c.expected.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.expected.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.expected.offsetY);
    const PixelRect rect = canvasPixelRect(box);
    EXPECT_EQ(rect.x, c.canvas.x);
    EXPECT_EQ(rect.y, c.canvas.y);
    EXPECT_EQ(rect.w, c.canvas.w);
    EXPECT_EQ(rect.h, c.canvas.h);
  }
}

struct MapCase {
  const char* name;
  Vec2 window;
  int windowW, windowH, pixelW, pixelH;
  Vec2 canvas;
};

// A point goes from window units to pixels, loses the offset and is divided by the scale. In the
// high-DPI case {225, 400} is pixel {450, 800}, and the scale of 1.25 makes it {360, 640}. Points
// in the bars are not clamped, so a caller can tell that they miss the canvas.
TEST(Letterbox, MapsWindowPointsToTheCanvas) {
  const MapCase cases[] = {
      {"centre of an exact fit", {225, 400}, 450, 800, 450, 800, {360, 640}},
      {"corner of an exact fit", {0, 0}, 450, 800, 450, 800, {0, 0}},
      {"wide window, left edge of the canvas", {140, 0}, 1000, 1280, 1000, 1280, {0, 0}},
      {"tall window, top of the canvas", {0, 160}, 720, 1600, 720, 1600, {0, 0}},
      {"high-DPI: window points are half the pixels", {225, 400}, 450, 800, 900, 1600, {360, 640}},
      {"a tap in the top bar is above the canvas", {50, 80}, 720, 1600, 720, 1600, {50, -80}},
      {"a tap in the right bar is right of it", {990, 640}, 1000, 1280, 1000, 1280, {850, 640}},
      {"an empty window maps nowhere", {10, 10}, 0, 0, 0, 0, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec2 p = windowToCanvas(c.window, c.windowW, c.windowH, c.pixelW, c.pixelH);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3);
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3);
  }
}

TEST(Letterbox, PixelAndCanvasMappingsAreInverse) {
  const Letterbox box = fitCanvas(1080, 2400);
  // The last point has fractions, so rounding to whole pixels on the way would show.
  for (Vec2 p : {Vec2{0, 0}, Vec2{720, 1280}, Vec2{123.5f, 987.25f}}) {
    const Vec2 back = pixelToCanvas(box, canvasToPixel(box, p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
}

}  // namespace
}  // namespace fv::sdl
