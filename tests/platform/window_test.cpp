/*
 * Drives a real Window through SDL's event queue and its drawing calls, then compares the events,
 * pixels and counters that come back. The fixture writes one SVG circle into a temporary art
 * folder and opens a hidden window on it. Input tests push hand-made SDL events and read the
 * translated ones with events(); drawing tests pass items in canvas units and look at a screenshot
 * or at stats(). SDL has one event queue for the whole process, so SetUp empties it before a test
 * pushes its own.
 */
#include "platform/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/test_support.h"

namespace fv::sdl {
namespace {

using Type = InputEvent::Type;

// A hidden 450 x 1000 window (run with SDL_VIDEODRIVER=dummy): the canvas at 0.625 with
// 100-pixel bars above and below.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    art_.write("circle.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"
                    viewBox="0 0 100 100"><circle cx="50" cy="50" r="50" fill="#2e7d4f"/></svg>)");
    WindowConfig config;
    config.artDir = art_.path();
    config.fontPath = test::kFontPath;
    config.hidden = true;
    // 450 / 720 = 0.625 is smaller than 1000 / 1280, so the width sets the scale. The canvas is
    // then 1280 * 0.625 = 800 pixels high, which leaves 200 for the two bars.
    config.width = 450;
    config.height = 1000;
    std::string error;
    window_ = Window::open(config, log_, error);
    ASSERT_NE(window_, nullptr) << error;
    window_->events(0);  // whatever the window system said about the new window
  }

  // SDL copies the event into its queue, so a local is enough. The result is 1 when the event was
  // queued, 0 when a filter dropped it and negative on error. A failed ASSERT here leaves only
  // this helper, not the calling test.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event mouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // Sets no held-button state, so whether a move counts depends on the button events pushed before
  // it.
  static SDL_Event mouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // Finger positions are fractions of the window from 0 to 1, while mouse positions are in window
  // pixels.
  static SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  }

  test::TempDir art_;
  test::TempDir out_;
  Log log_;
  // Declared last and so destroyed first, before the log and the art folder it was opened with.
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OneTapFromTheMouseAndOneFromTheFingerMapToTheCanvas) {
  // The mouse, plus what SDL makes of a finger as a mouse: only the real mouse counts.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 225, 500));
  push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 225, 500));
  push(mouseMotion(0, 45, 100));
  push(mouseMotion(SDL_TOUCH_MOUSEID, 45, 100));
  push(mouseButton(SDL_MOUSEBUTTONUP, 0, 45, 100));
  push(mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 45, 100));
  // A mouse moving with no button held is no pointer move.
  push(mouseMotion(0, 100, 100));
  // A finger, plus what SDL makes of the mouse as a finger: only the real finger counts.
  push(finger(SDL_FINGERDOWN, 7, 42, 0.5f, 0.05f));
  push(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
  // A second finger while the first is still down gets a pointer id of its own, 2. The ids
  // reported are small numbers and not SDL's 42 and 43; the mouse has 0.
  push(finger(SDL_FINGERDOWN, 7, 43, 0.1f, 0.5f));
  push(finger(SDL_FINGERMOTION, 7, 42, 0.5f, 0.5f));
  push(finger(SDL_FINGERUP, 7, 42, 0.5f, 0.5f));
  push(finger(SDL_FINGERUP, 7, 99, 0.5f, 0.5f));  // a finger that never went down

  const auto events = window_->events(0);
  struct Want {
    Type type;
    int id;
    Vec2 point;
  };
  // Canvas = (window - offset) / scale. The mouse at (225, 500) gives 225 / 0.625 = 360 and (500 -
  // 100) / 0.625 = 640. The first finger goes down at 0.05 * 1000 = 50 pixels, so y is (50 - 100)
  // / 0.625 = -80: points outside the canvas are passed on, not clamped or dropped.
  const Want want[] = {
      {Type::PointerDown, 0, {360, 640}},
      {Type::PointerMove, 0, {72, 0}},
      {Type::PointerUp, 0, {72, 0}},
      {Type::PointerDown, 1, {360, -80}},  // in the top bar: above the canvas
      {Type::PointerDown, 2, {72, 640}},
      {Type::PointerMove, 1, {360, 640}},
      {Type::PointerUp, 1, {360, 640}},
  };
  ASSERT_EQ(events.size(), std::size(want));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, want[i].type);
    EXPECT_EQ(events[i].id, want[i].id);
    EXPECT_NEAR(events[i].point.x, want[i].point.x, 0.01);
    EXPECT_NEAR(events[i].point.y, want[i].point.y, 0.01);
  }
}

TEST_F(WindowTest, KeysAndLifeEventsMeanWhatTheGameNeeds) {
  push(key(SDLK_ESCAPE));
  push(key(SDLK_ESCAPE, 1));  // a held key repeating is not another back
  push(key(SDLK_AC_BACK));
  push(key(SDLK_a));
  push(plain(SDL_APP_WILLENTERBACKGROUND));
  push(plain(SDL_APP_DIDENTERFOREGROUND));
  // Two resets in one batch give a single Redraw, as one new frame makes up for both.
  push(plain(SDL_RENDER_TARGETS_RESET));
  push(plain(SDL_RENDER_TARGETS_RESET));
  push(plain(SDL_QUIT));
  std::vector<Type> types;
  for (const auto& e : window_->events(0)) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<Type>{Type::Back, Type::Back, Type::WillEnterBackground,
                                      Type::DidEnterForeground, Type::Redraw, Type::Quit}));
}

TEST_F(WindowTest, WaitsForEventsAndReturnsEmptyOnTimeout) {
  EXPECT_TRUE(window_->events(20).empty());
  push(key(SDLK_a));  // nothing the game wants, so the wait goes on to its end
  EXPECT_TRUE(window_->events(20).empty());
  push(key(SDLK_ESCAPE));
  // The Escape is already queued, so this call has an event to return and does not block.
  const auto events = window_->events(-1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Back);
}

TEST_F(WindowTest, DrawsLetterboxedAndScreenshotsWhatIsOnScreen) {
  const Letterbox box = window_->letterbox();
  EXPECT_FLOAT_EQ(box.scale, 0.625f);
  EXPECT_FLOAT_EQ(box.offsetY, 100);

  DrawItem fill;
  fill.kind = DrawItem::Kind::Fill;
  fill.centre = {360, 640};
  fill.size = {720, 1280};
  // 0.8235294 * 255 = 210 (0xd2) and 0.4980392 * 255 = 127 (0x7f), which gives the 0xffd27f
  // expected in the screenshot.
  fill.color = {1, 0.8235294f, 0.4980392f, 1};  // lamp light
  DrawItem circle;
  circle.kind = DrawItem::Kind::Picture;
  circle.picture = "circle.svg";
  circle.centre = {360, 640};
  circle.size = {320, 320};
  window_->draw({fill, circle});
  EXPECT_EQ(window_->framesPresented(), 1u);

  const auto png = out_.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(window_->screenshot(png, error)) << error;
  test::Image shot(png);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width(), 450);
  EXPECT_EQ(shot.height(), 1000);
  // The colours are compared exactly, so the points keep clear of blended edges. The first two lie
  // in the bars (rows 0 to 99 and 900 to 999), the third in the fill just below the top bar, and
  // the last in the middle of the circle, which is 320 * 0.625 = 200 pixels wide.
  EXPECT_EQ(shot.at(10, 10), test::hex(0x1d2b53));
  EXPECT_EQ(shot.at(440, 995), test::hex(0x1d2b53));
  EXPECT_EQ(shot.at(10, 110), test::hex(0xffd27f));
  EXPECT_EQ(shot.at(225, 500), test::hex(0x2e7d4f));
}

TEST_F(WindowTest, ADeviceResetDropsTheTexturesAndAsksForARedraw) {
  DrawItem circle;
  circle.kind = DrawItem::Kind::Picture;
  circle.picture = "circle.svg";
  circle.centre = {360, 640};
  circle.size = {320, 320};
  window_->draw({circle});
  ASSERT_GT(window_->stats().cacheBytes, 0u);

  push(plain(SDL_RENDER_DEVICE_RESET));
  const auto events = window_->events(0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Redraw);
  // The textures are already dropped when events() returns, before the next draw.
  EXPECT_EQ(window_->stats().cacheBytes, 0u);

  window_->draw({circle});
  // The counter runs on across the reset: one for the first draw and one for drawing the circle
  // anew. A texture kept by mistake would leave it at 1.
  EXPECT_EQ(window_->stats().rasterisedSync, 2u);
}

TEST_F(WindowTest, PrefetchedPicturesAreReadyForTheFrame) {
  window_->prefetch({{"circle.svg", {320, 320}}});
  // Without this wait the draw could come before the picture is ready, and the counts below would
  // depend on timing.
  ASSERT_TRUE(window_->waitForPrefetch(10000));
  DrawItem circle;
  circle.kind = DrawItem::Kind::Picture;
  circle.picture = "circle.svg";
  circle.centre = {360, 640};
  // The same size as in the prefetch, since a picture made for another size would not match the
  // cache key.
  circle.size = {320, 320};
  window_->draw({circle});
  const RenderStats s = window_->stats();
  EXPECT_EQ(s.rasterisedAhead, 1u);
  EXPECT_EQ(s.rasterisedSync, 0u);
  EXPECT_EQ(s.cacheHits, 1u);
}

}  // namespace
}  // namespace fv::sdl
