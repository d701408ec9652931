#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/painter.h"
#include "platform/sdl/window.h"
#include "platform/test_support.h"

namespace fv::sdl {
namespace {

using test::hex;
using test::Image;
using test::near;
using test::Rgb;

// The colour expected in the bars. The others are for the items drawn; berry and pine are also
// written as hex inside the SVG files below, so the two must change together.
const Rgb kBar = hex(0x1d2b53);
const Rgb kSnow = hex(0xf4f7fb);
const Rgb kBerry = hex(0xc0392b);
const Rgb kPine = hex(0x2e7d4f);
const Rgb kGold = hex(0xe1b12c);
const Rgb kPlum = hex(0x7d3c98);

// Turns bytes from 0 to 255 into the 0 to 1 range that draw items use.
Color color(Rgb c, float alpha = 1) {
  return {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255,
          static_cast<float>(c.b) / 255, alpha};
}

// Centre and size are in canvas units, and the rotation is in degrees, counter-clockwise.
DrawItem fill(Vec2 centre, Vec2 size, Rgb c, float rotation = 0) {
  DrawItem item;
  item.kind = DrawItem::Kind::Fill;
  item.centre = centre;
  item.size = size;
  item.color = color(c);
  item.rotation = rotation;
  return item;
}

// The default tint leaves a picture in its own colours, as the rotation test shows with its berry
// bar.
DrawItem picture(const std::string& name, Vec2 centre, Vec2 size, Color tint = {},
                 float rotation = 0) {
  DrawItem item;
  item.kind = DrawItem::Kind::Picture;
  item.picture = name;
  item.centre = centre;
  item.size = size;
  item.color = tint;
  item.rotation = rotation;
  return item;
}

DrawItem text(const std::string& words, Vec2 centre, Vec2 size, float fontSize, Rgb c,
              TextAlign align = TextAlign::Center) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = words;
  item.centre = centre;
  item.size = size;
  item.fontSize = fontSize;
  item.color = color(c);
  item.align = align;
  return item;
}

// The snow-white background of every test list, larger than the canvas on purpose: the bars
// must stay night blue around it.
DrawItem background() {
  return fill({360, 640}, {2000, 3000}, kSnow);
}

// An art folder with a few small pictures written for the tests, and an off-screen target of
// 360 x 800 pixels: the canvas at half size with 80-pixel bars above and below.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each picture serves a purpose: the circle touches its box, so its edges can be checked to
    // the pixel; the white square takes on the tint it is given; the long bar shows its direction
    // when turned. The broken file exists but is no SVG, which is a different failure from a
    // missing one.
    art_.write("circle.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"
                    viewBox="0 0 100 100"><circle cx="50" cy="50" r="50" fill="#2e7d4f"/></svg>)");
    art_.write("items/square.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"
                    viewBox="0 0 10 10"><rect width="10" height="10" fill="#ffffff"/></svg>)");
    art_.write("bar.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="40"
                    viewBox="0 0 400 40"><rect width="400" height="40" fill="#c0392b"/></svg>)");
    art_.write("broken.svg", "this is not a picture");
    config_.artDir = art_.path();
    config_.fontPath = test::kFontPath;
  }

  // Renders the list to a PNG and reads it back.
  std::unique_ptr<Image> render(const DrawList& list, int w = 360, int h = 800) {
    const auto png = out_.path() / "frame.png";
    std::string error;
    // EXPECT and not ASSERT, because ASSERT leaves with a plain return and cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(renderToPng(list, config_, w, h, png, log_, error)) << error;
    auto image = std::make_unique<Image>(png);
    EXPECT_TRUE(image->ok());
    return image;
  }

  test::TempDir art_;
  test::TempDir out_;
  WindowConfig config_;
  Log log_;
};

TEST_F(RenderTest, DrawsFillsPicturesAndTextInsideTheLetterbox) {
  // A canvas point {x, y} lands on pixel {x / 2, y / 2 + 80}. The checks below use pixels, so
  // moving an item here means working them out again.
  const DrawList list{
      background(),
      fill({200, 200}, {200, 100}, kBerry),
      picture("circle.svg", {360, 560}, {400, 400}),
      picture("items/square.svg", {560, 200}, {160, 160}, color(kGold)),
      picture("items/square.svg", {160, 400}, {120, 120}, color(kBerry, 0.5f)),
      [] {
        // The fill helper makes opaque items, so the alpha is set afterwards.
        DrawItem halfBerry = fill({600, 400}, {120, 120}, kBerry);
        halfBerry.color.a = 0.5f;
        return halfBerry;
      }(),
      text("雪の家から脱出しよう", {360, 1000}, {600, 200}, 48, kPlum),
  };
  const auto image = render(list);
  ASSERT_EQ(image->width(), 360);
  ASSERT_EQ(image->height(), 800);

  // Bars above and below, even where the background reaches past the canvas.
  for (auto [x, y] : {std::pair{5, 5}, {355, 79}, {180, 40}, {5, 795}, {355, 720}}) {
    // The canvas covers rows 80 to 719. Rows 79 and 720 are the bar pixels next to it, and the two
    // checks after the loop look at the first and last canvas rows.
    EXPECT_EQ(image->at(x, y), kBar) << x << "," << y;
  }
  EXPECT_EQ(image->at(5, 80), kSnow);
  EXPECT_EQ(image->at(355, 719), kSnow);

  // The fill, and the canvas just beside it.
  EXPECT_EQ(image->at(100, 180), kBerry);
  // The fill covers pixels 50 to 150 across and 155 to 205 down, so this is just inside its top
  // left corner.
  EXPECT_EQ(image->at(51, 156), kBerry);
  EXPECT_EQ(image->at(160, 180), kSnow);

  // The circle: solid inside, clear in the corners of its box, edges where they belong.
  EXPECT_EQ(image->at(180, 360), kPine);
  // The circle has its centre at pixel {180, 360} and a radius of 100, so its top is at row 260:
  // row 263 is inside and row 258 outside. The point {270, 450} is 127 pixels from the centre, yet
  // still within the picture's box.
  EXPECT_EQ(image->at(180, 263), kPine);
  EXPECT_EQ(image->at(270, 450), kSnow);
  EXPECT_EQ(image->at(180, 258), kSnow);

  // The white square takes the tint, and its alpha: half berry over snow, as a fill at half
  // alpha is.
  const Rgb halfBerry{218, 152, 147};
  EXPECT_TRUE(near(image->at(280, 180), kGold)) << image->at(280, 180);
  // Half berry over snow is the mean of the two: red is (192 + 244) / 2 = 218. The tolerance of 3
  // allows for rounding in the blend.
  EXPECT_TRUE(near(image->at(80, 280), halfBerry, 3)) << image->at(80, 280);
  EXPECT_TRUE(near(image->at(300, 280), halfBerry, 3)) << image->at(300, 280);

  // The Japanese line: ink inside its box, centred, in the label's colour.
  // Nothing else is drawn from y = 530 down, so all ink there is text and must be in the box.
  const test::Ink inBox = test::inkIn(*image, kSnow, 30, 530, 330, 630);
  EXPECT_GT(inBox.count, 300);
  // The same count over the full width and down to the bottom of the canvas means that no ink lies
  // outside the box.
  EXPECT_EQ(test::inkIn(*image, kSnow, 0, 530, 360, 720).count, inBox.count);
  EXPECT_NEAR((inBox.left + inBox.right) / 2.0, 180, 4);
  EXPECT_NEAR((inBox.top + inBox.bottom) / 2.0, 580, 6);
  // Edge pixels of the letters are blended with the snow, so it is enough to find one pixel in the
  // full text colour.
  bool plumFound = false;
  for (int y = inBox.top; y <= inBox.bottom && !plumFound; ++y) {
    for (int x = inBox.left; x <= inBox.right && !plumFound; ++x) {
      plumFound = near(image->at(x, y), kPlum, 3);
    }
  }
  EXPECT_TRUE(plumFound);
}

TEST_F(RenderTest, AlignsEveryLineOfTextInsideItsBox) {
  // Box 600 x 200 canvas units at the centre: pixels 30 .. 330 across, 350 .. 450 down. Two
  // lines of different lengths, so that each line must be aligned, not just the block.
  struct Case {
    TextAlign align;
    const char* name;
  };
  for (const Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"},
                       Case{TextAlign::Right, "right"}}) {
    SCOPED_TRACE(c.name);
    const auto image =
        render({background(), text("Frostvale\nA", {360, 640}, {600, 200}, 40, hex(0), c.align)});
    // The region stops at the canvas edges, because the bars are not snow and would count as ink.
    const test::Ink all = test::inkIn(*image, kSnow, 0, 80, 360, 720);
    ASSERT_GT(all.count, 50);
    EXPECT_GE(all.left, 30);
    EXPECT_LE(all.right, 330);
    EXPECT_NEAR((all.top + all.bottom) / 2.0, 400, 6);
    const int middle = (all.top + all.bottom) / 2;
    // The text is cut halfway down to measure its two lines apart. The bottom row itself holds
    // ink, hence the + 1.
    const test::Ink lines[] = {test::inkIn(*image, kSnow, 0, all.top, 360, middle),
                               test::inkIn(*image, kSnow, 0, middle, 360, all.bottom + 1)};
    for (const test::Ink& line : lines) {
      ASSERT_GT(line.count, 10);
      // A line may start or end up to 6 pixels from the box edge, as glyphs have some space of
      // their own beside them. The short second line makes the difference: centred as part of a
      // block but aligned left, it would fail here.
      switch (c.align) {
        case TextAlign::Left:
          EXPECT_LE(line.left, 36);
          break;
        case TextAlign::Right:
          EXPECT_GE(line.right, 324);
          break;
        case TextAlign::Center:
          EXPECT_NEAR((line.left + line.right) / 2.0, 180, 4);
          break;
      }
    }
  }
}

TEST_F(RenderTest, WrapsLongTextWithinTheBoxWidth) {
  // 200 canvas units wide is 100 pixels (130 .. 230); the font is 20 pixels.
  const auto image = render({background(), text("The snow has closed every road to the house",
                                                {360, 640}, {200, 600}, 40, hex(0))});
  const test::Ink ink = test::inkIn(*image, kSnow, 0, 80, 360, 720);
  EXPECT_GE(ink.left, 130);
  EXPECT_LE(ink.right, 230);
  // One line of this font is about 20 pixels high, so more than 60 shows that the text was broken
  // over several lines.
  EXPECT_GT(ink.height(), 3 * 20);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 400, 12);
}

TEST_F(RenderTest, TurnsFillsAndPicturesCounterClockwise) {
  // A 400 x 40 bar turned 30 degrees about the centre: 150 units along it lies up and to the
  // right on screen, never down and to the right.
  const DrawItem items[] = {fill({360, 640}, {400, 40}, kBerry, 30),
                            picture("bar.svg", {360, 640}, {400, 40}, {}, 30)};
  for (const DrawItem& bar : items) {
    SCOPED_TRACE(bar.kind == DrawItem::Kind::Fill ? "fill" : "picture");
    const auto image = render({background(), bar});
    // 150 units at 30 degrees are 130 across and 75 up, which is 65 and 37.5 pixels from the
    // centre at {180, 400}. That gives {245, 362} and, at the other end, {115, 437}. The two snow
    // points are where the bar would lie if it were turned clockwise.
    EXPECT_EQ(image->at(245, 362), kBerry);
    EXPECT_EQ(image->at(115, 437), kBerry);
    EXPECT_EQ(image->at(245, 437), kSnow);
    EXPECT_EQ(image->at(115, 362), kSnow);
    EXPECT_EQ(image->at(180, 400), kBerry);
  }
}

TEST_F(RenderTest, MirrorsPicturesWithANegativeSize) {
  art_.write("half.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">
                  <rect width="10" height="10" fill="#2e7d4f"/></svg>)");
  // Only the left half of the file is painted. With a width of -400 the picture still covers
  // pixels 80 to 280, but its green half must now be on the right, and the empty half lets the
  // snow through.
  const auto image = render({background(), picture("half.svg", {360, 640}, {-400, 200})});
  EXPECT_EQ(image->at(230, 400), kPine);
  EXPECT_EQ(image->at(130, 400), kSnow);
}

TEST_F(RenderTest, ABadPictureIsLoggedOnceAndDrawsNothing) {
  // The missing picture is asked for at two sizes, so the failure has to be remembered by name and
  // not by name and size.
  const DrawList list{background(), picture("missing.svg", {360, 640}, {400, 400}),
                      picture("missing.svg", {360, 640}, {200, 200}),
                      picture("broken.svg", {360, 640}, {400, 400}),
                      picture("../outside.svg", {360, 640}, {400, 400})};
  const auto image = render(list);
  EXPECT_EQ(image->at(180, 400), kSnow);
  EXPECT_EQ(test::linesContaining(log_, "missing.svg"), 1);
  EXPECT_EQ(test::linesContaining(log_, "broken.svg"), 1);
  EXPECT_EQ(test::linesContaining(log_, "../outside.svg"), 1);
  // Three bad names give three lines and nothing else; the rest of the list is still drawn.
  EXPECT_EQ(log_.size(), 3u);
}

TEST_F(RenderTest, RefusesWhatItCannotDrawWith) {
  struct Case {
    const char* name;
    std::filesystem::path art;
    std::filesystem::path font;
    int w, h;
    const char* mentions;
  };
  // Each case spoils one thing and keeps the others valid, so the text looked for in the error can
  // be traced to that one cause.
  const Case cases[] = {
      {"no font", art_.path(), art_.path() / "nofont.ttf", 36, 64, "nofont.ttf"},
      {"no art folder", art_.path() / "nothere", test::kFontPath, 36, 64, "nothere"},
      {"empty picture", art_.path(), test::kFontPath, 0, 64, "0 x 64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowConfig config;
    config.artDir = c.art;
    config.fontPath = c.font;
    const auto png = out_.path() / "refused.png";
    std::string error;
    EXPECT_FALSE(renderToPng({background()}, config, c.w, c.h, png, log_, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A refused render must leave no file behind. The name differs from the one render() uses.
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

// A painter on a 360 x 640 software target (the canvas at half size, no bars).
class PainterTest : public RenderTest {
 protected:
  void SetUp() override {
    // The art folder and the configuration must be ready before a painter is created from them.
    RenderTest::SetUp();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    // The painter draws with the renderer, and the renderer draws into the surface, so they are
    // taken down in that order. Left to the unique_ptr, the painter would outlive the renderer it
    // uses.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  Painter& painter() {
    // Created at the first use and not in SetUp, so that a test can still change config_
    // beforehand, as the budget test does.
    if (!painter_) {
      std::string error;
      painter_ = Painter::create(renderer_, config_, log_, error);
      EXPECT_NE(painter_, nullptr) << error;
    }
    return *painter_;
  }

  // The target's colour at a pixel, once what was painted has reached it.
  Rgb pixel(int x, int y) {
    SDL_RenderFlush(renderer_);
    const auto* row = static_cast<const Uint8*>(target_->pixels) + y * target_->pitch;
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], target_->format, &r, &g, &b);
    return {r, g, b};
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

// Stand-ins for pictures of at least 100 x 100 pixels, at half their size each way.
class StandInTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    config_.standInDivisor = 2;
    config_.standInMinPixels = 100 * 100;
  }
};

TEST_F(StandInTest, ALargePictureNotReadyShowsFromAStandInUntilItsSharpPictureReplacesIt) {
  // The circle is 200 x 200 pixels on this target: a stand-in of 100 x 100 is drawn at once.
  const DrawList frame{fill({360, 640}, {720, 1280}, kSnow),
                       picture("circle.svg", {360, 640}, {400, 400})};
  painter().paint(frame);
  RenderStats s = painter().stats();
  EXPECT_EQ(s.standIns, 1u);
  EXPECT_EQ(s.rasterisedSync, 0u);
  EXPECT_EQ(s.cacheBytes, 100u * 100u * 4u);
  EXPECT_EQ(s.standInsWaiting, 1u);
  // In its place and size: pine in the middle and just inside the rim, snow outside it.
  EXPECT_TRUE(near(pixel(180, 320), kPine)) << pixel(180, 320);
  EXPECT_TRUE(near(pixel(180, 225), kPine, 40)) << pixel(180, 225);
  EXPECT_TRUE(near(pixel(180, 215), kSnow)) << pixel(180, 215);
  EXPECT_FALSE(painter().takeSharpened());

  ASSERT_TRUE(painter().waitForPrefetch(10000));
  EXPECT_TRUE(painter().takeSharpened());
  EXPECT_FALSE(painter().takeSharpened());
  s = painter().stats();
  EXPECT_EQ(s.sharpened, 1u);
  EXPECT_EQ(s.standInsWaiting, 0u);
  EXPECT_EQ(s.cacheBytes, 200u * 200u * 4u);

  painter().paint(frame);
  s = painter().stats();
  EXPECT_EQ(s.standIns, 1u);
  EXPECT_EQ(s.cacheHits, 1u);
  EXPECT_TRUE(near(pixel(180, 225), kPine)) << pixel(180, 225);
}

TEST_F(StandInTest, SmallPicturesAndFailuresGetNoStandIn) {
  // 80 x 80 pixels: rasterised sharp in the frame.
  painter().paint({picture("items/square.svg", {360, 640}, {160, 160})});
  painter().paint({picture("missing.svg", {360, 640}, {400, 400}),
                   picture("broken.svg", {360, 640}, {400, 400})});
  painter().paint({picture("missing.svg", {360, 640}, {400, 400})});
  const RenderStats s = painter().stats();
  EXPECT_EQ(s.rasterisedSync, 1u);
  EXPECT_EQ(s.standIns, 0u);
  EXPECT_EQ(s.standInsWaiting, 0u);
  EXPECT_EQ(test::linesContaining(log_, "missing.svg"), 1);
  EXPECT_EQ(test::linesContaining(log_, "broken.svg"), 1);
}

TEST_F(StandInTest, AStandInIsDividedFurtherToStayWithinItsPixelCap) {
  // 200 x 200 halved would be 10,000 pixels; the cap of 2,500 makes it a quarter each way.
  config_.standInMaxPixels = 50 * 50;
  painter().paint({picture("circle.svg", {360, 640}, {400, 400})});
  const RenderStats s = painter().stats();
  EXPECT_EQ(s.standIns, 1u);
  EXPECT_EQ(s.cacheBytes, 50u * 50u * 4u);
  EXPECT_TRUE(near(pixel(180, 320), kPine)) << pixel(180, 320);
}

TEST_F(StandInTest, OnceAFrameHasRasterisedItsShareEvenSmallPicturesStandInUntilTheNextFrame) {
  // Any rasterising at all spends this budget.
  config_.frameRasterBudgetMs = 1e-9;
  config_.workerThread = false;
  painter().paint({picture("items/square.svg", {200, 200}, {160, 160}),
                   picture("items/square.svg", {500, 200}, {120, 120})});
  RenderStats s = painter().stats();
  EXPECT_EQ(s.rasterisedSync, 1u);
  EXPECT_EQ(s.standIns, 1u);
  EXPECT_EQ(s.standInsWaiting, 1u);
  // The next frame starts with its whole share again.
  painter().paint({picture("items/square.svg", {360, 900}, {100, 100})});
  s = painter().stats();
  EXPECT_EQ(s.rasterisedSync, 2u);
  EXPECT_EQ(s.standIns, 1u);
  // The small stand-in is sharpened like any other.
  painter().tick();
  EXPECT_EQ(painter().stats().sharpened, 1u);
  EXPECT_EQ(painter().stats().standInsWaiting, 0u);
}

TEST_F(StandInTest, TheSharpPictureComesBeforeAnythingPrefetched) {
  config_.workerThread = false;
  painter().paint({picture("circle.svg", {360, 640}, {400, 400})});
  // The next view's pictures are asked for after the frame, as the window does.
  painter().prefetch({{"bar.svg", {400, 40}}, {"items/square.svg", {160, 160}}});
  painter().tick();
  RenderStats s = painter().stats();
  EXPECT_EQ(s.sharpened, 1u);
  EXPECT_EQ(s.rasterisedAhead, 0u);
  EXPECT_TRUE(painter().takeSharpened());
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  EXPECT_EQ(painter().stats().rasterisedAhead, 2u);
}

TEST_F(StandInTest, APictureThatNeededAStandInIsOnDiskForTheNextStart) {
  test::TempDir cache;
  config_.pictureCacheDir = cache.path();
  const DrawList frame{picture("circle.svg", {360, 640}, {400, 400})};
  painter().paint(frame);
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  painter_.reset();  // the worker writes what it was given before it stops

  painter().paint(frame);
  const RenderStats s = painter().stats();
  EXPECT_EQ(s.standIns, 0u);
  EXPECT_EQ(s.rasterisedSync, 1u);  // read from disk in the frame
  EXPECT_EQ(s.cacheBytes, 200u * 200u * 4u);
}

TEST_F(PainterTest, PrefetchedPicturesAreDrawnWithoutRasterisingInTheFrame) {
  painter().prefetch({{"circle.svg", {400, 400}}, {"items/square.svg", {160, 160}}});
  // The wait has a limit, so a worker that does not finish fails the test instead of hanging it.
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  RenderStats s = painter().stats();
  EXPECT_EQ(s.rasterisedAhead, 2u);
  EXPECT_EQ(s.rasterisedSync, 0u);
  // 400 canvas units are 200 pixels and 160 are 80, at four bytes a pixel: 185600 bytes. The sizes
  // given to prefetch are therefore canvas units, as in a draw item.
  EXPECT_EQ(s.cacheBytes, (200u * 200u + 80u * 80u) * 4u);

  painter().paint({picture("circle.svg", {360, 640}, {400, 400})});
  s = painter().stats();
  EXPECT_EQ(s.cacheHits, 1u);
  EXPECT_EQ(s.rasterisedSync, 0u);

  // Prefetching what is cached queues nothing.
  painter().prefetch({{"circle.svg", {400, 400}}});
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  EXPECT_EQ(painter().stats().rasterisedAhead, 2u);

  // A size nobody asked for is rasterised in the frame.
  painter().paint({picture("circle.svg", {360, 640}, {300, 300})});
  // 300 units are 150 pixels, and the cached 200-pixel copy is not scaled down to serve them.
  EXPECT_EQ(painter().stats().rasterisedSync, 1u);
}

TEST_F(PainterTest, AtMostOnePictureBecomesATexturePerTick) {
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "worker thread" : "no worker thread");
    painter_.reset();
    config_.workerThread = threaded;
    painter().prefetch({{"circle.svg", {400, 400}},
                        {"items/square.svg", {160, 160}},
                        {"bar.svg", {400, 40}}});
    std::uint64_t made = 0;
    for (int tick = 0; tick < 2000 && made < 3; ++tick) {
      // Time enough for the worker to finish more than one, were it allowed to.
      if (threaded) SDL_Delay(5);
      painter().tick();
      const std::uint64_t now = painter().stats().rasterisedAhead;
      EXPECT_LE(now - made, 1u) << "tick " << tick;
      made = now;
    }
    EXPECT_EQ(made, 3u);
    EXPECT_FALSE(painter().tick());
  }
}

// The next picture never starts while the last one taken is still a surface on its way to
// becoming a texture, whichever way it was taken.
TEST_F(RenderTest, TheWorkerStartsTheNextPictureOnlyOnceTheLastTakenIsHandedOver) {
  SvgWorker worker(art_.path(), false);
  const PictureJob circle{"circle.svg", 40, 40};
  const PictureJob square{"items/square.svg", 20, 20};
  const PictureJob bar{"bar.svg", 40, 4};
  worker.request({circle, square, bar});
  worker.step();
  auto first = worker.takeFinished();
  ASSERT_TRUE(first && first->surface);
  worker.step();
  EXPECT_FALSE(worker.takeFinished()) << "started beside a surface not handed over";
  SDL_FreeSurface(first->surface);
  worker.handedOver();
  worker.step();
  auto second = worker.takeIfFinished(square);
  ASSERT_TRUE(second && second->surface);
  worker.step();
  EXPECT_FALSE(worker.takeIfFinished(bar));
  SDL_FreeSurface(second->surface);
  worker.handedOver();
  worker.step();
  auto third = worker.takeFinished();
  ASSERT_TRUE(third && third->surface);
  EXPECT_EQ(third->job, bar);
  SDL_FreeSurface(third->surface);
  worker.handedOver();
  EXPECT_FALSE(worker.busy());
}

TEST_F(PainterTest, PrefetchTakesTheLikeliestPicturesAsFarAsTheBudgetHolds) {
  // Room for the circle and the square beside the frame's bar, not for the next one.
  config_.textureBudgetBytes = (200 * 200 + 80 * 80 + 200 * 20) * 4;
  painter().paint({picture("bar.svg", {360, 640}, {400, 40})});
  painter().prefetch({{"items/square.svg", {160, 160}},
                      {"bar.svg", {400, 40}},
                      {"circle.svg", {400, 400}},
                      {"items/square.svg", {120, 120}}});
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  EXPECT_EQ(painter().stats().rasterisedAhead, 2u);
  painter().paint({picture("items/square.svg", {360, 640}, {160, 160}),
                   picture("circle.svg", {360, 640}, {400, 400})});
  EXPECT_EQ(painter().stats().rasterisedSync, 1u);  // only the bar, in the first frame
  painter().paint({picture("items/square.svg", {360, 640}, {120, 120})});
  EXPECT_EQ(painter().stats().rasterisedSync, 2u);
}

TEST_F(PainterTest, APictureMissingOnTheWorkerIsLoggedOnceAndNotTriedAgain) {
  painter().prefetch({{"missing.svg", {400, 400}}});
  ASSERT_TRUE(painter().waitForPrefetch(10000));
  painter().paint({picture("missing.svg", {360, 640}, {400, 400})});
  painter().paint({picture("missing.svg", {360, 640}, {400, 400})});
  EXPECT_EQ(test::linesContaining(log_, "missing.svg"), 1);
  // The paints must accept the worker's failure: trying again in the frame would cost time and
  // could log a second line.
  EXPECT_EQ(painter().stats().rasterisedSync, 0u);
}

TEST_F(PainterTest, TextIsRenderedOncePerStringAndSize) {
  const DrawList list{text("Frost", {360, 640}, {600, 100}, 40, hex(0))};
  painter().paint(list);
  const RenderStats first = painter().stats();
  EXPECT_GT(first.cacheBytes, 0u);
  painter().paint(list);
  const RenderStats second = painter().stats();
  // The second paint finds its text in the cache, so there is one more hit and no growth. The
  // larger font below needs an entry of its own.
  EXPECT_EQ(second.cacheHits, first.cacheHits + 1);
  EXPECT_EQ(second.cacheBytes, first.cacheBytes);
  painter().paint({text("Frost", {360, 640}, {600, 100}, 48, hex(0))});
  EXPECT_GT(painter().stats().cacheBytes, first.cacheBytes);
}

TEST_F(PainterTest, TheBudgetEvictsAndAResetMakesEverythingAgain) {
  // Room for exactly one 200 x 200 picture, 160000 bytes. It has to be set before the first call
  // of painter(), which passes the configuration on.
  config_.textureBudgetBytes = 200 * 200 * 4;
  painter().paint({picture("circle.svg", {360, 640}, {400, 400})});
  painter().paint({picture("circle.svg", {360, 640}, {200, 200})});
  RenderStats s = painter().stats();
  EXPECT_EQ(s.rasterisedSync, 2u);
  // The second picture needs 40000 bytes more, which would make 200000, so the older one has to go
  // and the new one is all that remains.
  EXPECT_EQ(s.evictions, 1u);
  EXPECT_EQ(s.cacheBytes, 100u * 100u * 4u);

  painter().resetTextures();
  EXPECT_EQ(painter().stats().cacheBytes, 0u);
  painter().paint({picture("circle.svg", {360, 640}, {200, 200})});
  // The same picture at the same size was cached before the reset, so a third rasterising and no
  // hit show that the cache was really emptied.
  EXPECT_EQ(painter().stats().rasterisedSync, 3u);
  EXPECT_EQ(painter().stats().cacheHits, 0u);
}

}  // namespace
}  // namespace fv::sdl
