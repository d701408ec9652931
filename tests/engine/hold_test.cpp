/*
 * Checks how the engine tells a tap from a hold, and how long the outlines shown by a hold last.
 * `HoldScene` loads a one-button scene and installs a hold handler; the tests move fingers, step
 * frames, and then compare the recorded holds with the presses in the `Probe` journal.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace fv::test {
namespace {

// One button on a panel, and a hold handler that records where holds begin and takes them
// while `take` is set.
struct HoldScene {
  EngineFixture f;
  std::vector<Vec2> holds;
  // The handler returns this: true claims the hold and suppresses the tap, false leaves the press
  // alive.
  bool take = true;
  Vec2 press;

  HoldScene() {
    f.write("scenes/Main.json", R"({"objects":[
        {"name":"first","behaviours":[{"type":"Probe","fields":{"target":"first","tag":"1"}}]},
        {"name":"panel","size":[400,400],"image":{"color":"#ffffff"},"children":[
          {"name":"press","size":[100,100],"button":{"onClick":"first:Probe.Press"}}]}]})");
    Engine& e = f.engine();
    EXPECT_TRUE(e.loadSceneNow("Main")) << e.lastError();
    // The handler captures `this`, so a `HoldScene` must stay where it was built.
    e.setHoldHandler([this](Vec2 p) {
      holds.push_back(p);
      if (take) f.engine().showOutlines({f.engine().scene()->find("press")}, 1.5);
      return take;
    });
    press = centreToCanvas(e.scene()->find("press")->worldPosition());
    // Drops the entry written when the probe started, since `pressed` compares the whole journal.
    Probe::journal().clear();
  }
  Engine& e() { return f.engine(); }
  // Puts a finger down, keeps it there for `frames` more frames, lifts it.
  void holdFor(int frames, Vec2 p) {
    e().pointerDown(1, p);
    // The hold is timed from this first frame, so `frames` counts the time after it.
    e().frame();
    for (int i = 0; i < frames; ++i) e().frame();
    e().pointerUp(1, p);
    e().frame();
  }
  // True for exactly one press and nothing else in the journal.
  bool pressed() const { return Probe::journal() == std::vector<std::string>{"press 1"}; }
};

TEST(PressAndHold, ALiftBeforeHalfASecondIsATapAndAHoldTapsNothing) {
  struct Case {
    int frames;  // at 60 frames a second
    bool hold;
  };
  // Half a second is 30 frames: 29 still make a tap, 30 make a hold.
  for (Case c : {Case{0, false}, Case{29, false}, Case{30, true}, Case{200, true}}) {
    HoldScene s;
    s.holdFor(c.frames, s.press);
    EXPECT_EQ(s.holds.size(), c.hold ? 1u : 0u) << c.frames << " frames";
    EXPECT_EQ(s.pressed(), !c.hold) << c.frames << " frames";
  }
}

TEST(PressAndHold, AHoldTheGameDeclinesStaysAnOrdinaryPress) {
  HoldScene s;
  s.take = false;
  s.holdFor(40, s.press);
  // The finger stays down about ten frames after the hold is offered, yet the handler is asked
  // only once.
  EXPECT_EQ(s.holds.size(), 1u);
  EXPECT_TRUE(s.pressed());
}

TEST(PressAndHold, AStrayingFingerOrASecondFingerIsNoHold) {
  HoldScene s;
  s.e().pointerDown(1, s.press);
  s.e().frame();
  // One unit beyond the allowed slop is enough to rule out a hold.
  s.e().pointerMove(1, s.press + Vec2{Engine::kHoldSlop + 1, 0});
  for (int i = 0; i < 40; ++i) s.e().frame();
  EXPECT_TRUE(s.holds.empty());
  // Lifts the first finger so that the second part begins with none down.
  s.e().pointerUp(1, s.press);
  s.e().frame();

  s.e().pointerDown(1, s.press);
  s.e().pointerDown(2, s.press + Vec2{50, 50});
  for (int i = 0; i < 40; ++i) s.e().frame();
  EXPECT_TRUE(s.holds.empty());
}

TEST(PressAndHold, OutlinesStayOneAndAHalfSecondsAndTheLoopWakesForBothEnds) {
  HoldScene s;
  Engine& e = s.e();
  // Counted before any outline exists, as the baseline for the edges.
  const std::size_t plain = e.drawList().size();
  e.pointerDown(1, s.press);
  e.frame();
  EXPECT_NEAR(e.nextWake(), e.time() + Engine::kHoldSeconds, 1e-6);
  for (int i = 0; i < 30; ++i) e.frame();
  GameObject* button = e.scene()->find("press");
  ASSERT_TRUE(e.outlined(button));
  EXPECT_EQ(e.drawList().size(), plain + 4);  // four edges around the one button
  EXPECT_NEAR(e.nextWake(), e.time() + 1.5, 1e-6);
  e.pointerUp(1, s.press);
  // The outlines outlast the lift: 89 frames are just short of 1.5 s, and the 90th ends them.
  for (int i = 0; i < 89; ++i) e.frame();
  EXPECT_TRUE(e.outlined(button));
  e.frame();
  EXPECT_FALSE(e.outlined(button));
  EXPECT_EQ(e.drawList().size(), plain);
  // A negative wake time means that nothing is scheduled any more.
  EXPECT_LT(e.nextWake(), 0);
}

}  // namespace
}  // namespace fv::test
