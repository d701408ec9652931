#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "ui/ui_scene.h"

namespace fv::uitest {
namespace {

// A door button whose ordinary click and double click both report to a Probe. `window` is
// written into the scene when given.
std::string doorScene(const std::string& window = "", bool shown = true) {
  std::string fields = R"("OnDoubleClick": "Probe.Double")";
  if (!window.empty()) fields += R"(, "doubleClickTime": )" + window;
  return R"([
    {"name": "Probe", "behaviours": [{"type": "Probe"}]},
    {"name": "Door", "active": )" +
         std::string(shown ? "true" : "false") + R"(, "size": [200, 100],
     "button": {"onClick": "Probe.Click"},
     "behaviours": [{"type": "DoubleClickButton", "fields": {)" +
         fields + R"(}}]}
  ])";
}

class DoubleClickButtonTest : public UiSceneTest {
 protected:
  // What the door's clicks and double clicks reported.
  Probe& probe() { return *object("Probe").get<Probe>(); }

  static void hide(GameObject& o) { o.setActive(false); }

  // A real tap on the door in the frame that ends at game time t.
  void tapAt(double t) {
    clock_.step = t - engine_->time();
    ASSERT_GT(clock_.step, 0.0);
    const Vec2 p = centreToCanvas(object("Door").worldPosition());
    engine_->pointerDown(1, p);
    engine_->pointerUp(1, p);
    engine_->frame();
    ASSERT_NEAR(engine_->time(), t, 1e-6);
  }
};

// Taps at these game times, and how many of them fire the double click.
struct ClickCase {
  const char* name;
  std::string window;
  std::vector<double> taps;
  int doubles;
};

// Names the case in failure messages.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class DoubleClickTimingTest : public DoubleClickButtonTest,
                              public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DoubleClickTimingTest, FiresWithinTheWindowOfTheLastMiss) {
  const ClickCase& c = GetParam();
  ASSERT_TRUE(load(doorScene(c.window)));
  for (double t : c.taps) {
    tapAt(t);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(probe().doubles, c.doubles);
  // The ordinary click runs on every tap, those that fire the double click included.
  EXPECT_EQ(probe().clicks, static_cast<int>(c.taps.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Taps, DoubleClickTimingTest,
    ::testing::Values(ClickCase{"Apart029Fires", "", {0.5, 0.79}, 1},
                      ClickCase{"ExactlyApart03DoesNot", "", {0.5, 0.8}, 0},
                      // In float these gaps come out just under 0.3 s.
                      ClickCase{"ExactlyApart03LaterDoesNot", "", {1.0, 1.3}, 0},
                      ClickCase{"ExactlyApart03MuchLaterDoesNot", "", {20.1, 20.4}, 0},
                      ClickCase{"EveryTapInTheWindowFires", "", {0.5, 0.6, 0.7}, 2},
                      ClickCase{"AMissBecomesTheReference", "", {0.5, 0.85, 1.1}, 1},
                      ClickCase{"AFiringTapLeavesTheReference", "", {0.5, 0.7, 0.85}, 1},
                      ClickCase{"FirstTapSoonAfterTheStartFires", "", {0.1}, 1},
                      ClickCase{"FirstTapAt03AfterTheStartDoesNot", "", {0.3}, 0},
                      ClickCase{"WindowSetInTheScene", "0.5", {0.5, 0.95, 1.5, 1.6}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Two taps some whole frames of 1/60 s apart, as the game runs headless and in scripts, the
// first a while into the game.
struct FrameGapCase {
  int frames;
  int doubles;
};

class DoubleClickFrameGapTest : public DoubleClickButtonTest,
                                public ::testing::WithParamInterface<FrameGapCase> {};

TEST_P(DoubleClickFrameGapTest, EighteenFramesAreTheWholeWindow) {
  ASSERT_TRUE(load(doorScene()));
  for (int i = 0; i < 61 * 60 + 7; ++i) engine_->frame();
  const Vec2 p = centreToCanvas(object("Door").worldPosition());
  auto tapNextFrame = [&] {
    engine_->pointerDown(1, p);
    engine_->pointerUp(1, p);
    engine_->frame();
  };
  tapNextFrame();
  for (int i = 1; i < GetParam().frames; ++i) engine_->frame();
  tapNextFrame();
  EXPECT_EQ(probe().doubles, GetParam().doubles);
}

INSTANTIATE_TEST_SUITE_P(Frames, DoubleClickFrameGapTest,
                         ::testing::Values(FrameGapCase{17, 1}, FrameGapCase{18, 0}),
                         [](const auto& info) {
                           return std::to_string(info.param.frames) + "FramesApart";
                         });

TEST_F(DoubleClickButtonTest, ListensExactlyWhileShown) {
  ASSERT_TRUE(load(doorScene("", false)));
  GameObject& door = object("Door");
  door.setActive(true);
  hide(door);
  door.setActive(true);

  // Hooked once: the first tap only becomes the reference, the second fires once.
  tapAt(0.5);
  EXPECT_EQ(probe().doubles, 0);
  tapAt(0.6);
  EXPECT_EQ(probe().doubles, 1);

  // While hidden, a click reaches only the ordinary listeners.
  hide(door);
  door.get<Button>()->click();
  door.get<Button>()->click();
  EXPECT_EQ(probe().clicks, 4);
  EXPECT_EQ(probe().doubles, 1);

  // Shown again, it is hooked once more and keeps its reference time.
  door.setActive(true);
  tapAt(0.7);
  EXPECT_EQ(probe().doubles, 2);
  EXPECT_EQ(probe().clicks, 5);
}

}  // namespace
}  // namespace fv::uitest
