/*
 * Runs the engine one frame at a time on small scenes written as JSON, and checks when behaviours
 * start, which button a tap reaches, when scenes switch, how routines wait and what is drawn. Most
 * engine tests write Main and Other, load Main, then steer it with taps and frames. What the
 * behaviours did is read from the static `Probe::journal()`, so a test clears it after loading
 * when the start entries would get in the way. The log and tween tests need no engine, and the
 * clip test writes a scene of its own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine_fixture.h"

namespace fv::test {
namespace {

// Two probes, a button that calls the first and a scene to leave for.
void writeTwoScenes(EngineFixture& f) {
  // Positions count from the parent's centre. The panel reaches 100 units each way and `press`
  // only 50, so there is bare panel between them. `glass` lies exactly over `cover`, and `second`
  // is held back only by its inactive parent.
  f.write("scenes/Main.json", R"({"objects":[
      {"name":"first","behaviours":[{"type":"Probe","fields":{"target":"first","tag":"1"}}]},
      {"name":"hidden","active":false,"children":[
        {"name":"second","behaviours":[{"type":"Probe","fields":{"target":"first","tag":"2"}}]}]},
      {"name":"panel","pos":[0,0],"size":[200,200],"image":{"color":"#ffffff"},"children":[
        {"name":"press","size":[100,100],"button":{"onClick":"first:Probe.Press"}},
        {"name":"leave","pos":[0,-80],"size":[40,40],"button":{"onClick":"first:Probe.Leave"}},
        {"name":"wait","pos":[80,80],"size":[40,40],"button":{"onClick":"first:Probe.StartWait"}}]},
      {"name":"cover","pos":[300,0],"size":[100,100],"image":{"color":"#000000"}},
      {"name":"glass","pos":[300,0],"size":[100,100],"tapThrough":true,"image":{"color":"#000000"}}
  ]})");
  f.write("scenes/Other.json", R"({"objects":[{"name":"o"}]})");
}

// The object must exist, since the result of `find` is used unchecked. World positions count from
// the middle of the canvas while pointers use canvas points, hence the conversion.
Vec2 canvasPointOf(Engine& e, const char* name) {
  return centreToCanvas(e.scene()->find(name)->worldPosition());
}

// The closing frame is part of the tap: callers read the journal or the scene name straight
// afterwards.
void tap(Engine& e, Vec2 p) {
  e.pointerDown(1, p);
  e.pointerUp(1, p);
  e.frame();
}

TEST(Engine, StartsShownBehavioursInSceneOrderBeforeAnyPressAndHiddenOnesWhenShown) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  std::vector<std::string> order;
  // Set before the load, because loading is what calls the hook.
  e.setRestoreHook([&](Scene&) { order.push_back("restore"); });
  ASSERT_TRUE(e.loadSceneNow("Main")) << e.lastError();
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"start 1"}));
  EXPECT_EQ(order, std::vector<std::string>{"restore"});
  // `second` was active itself all along; showing its parent is enough to start it on the next
  // frame.
  e.scene()->find("hidden")->setActive(true);
  e.frame();
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"start 1", "start 2"}));
}

TEST(Engine, TapsPressTheTopmostShownButtonOnReleaseOverTheSameButton) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  Probe::journal().clear();
  Vec2 press = canvasPointOf(e, "press");

  tap(e, press);
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"press 1"});

  // Released elsewhere: nothing fires.
  e.pointerDown(1, press);
  // The panel covers 260 to 460 across and 540 to 740 down, so this point is far from every
  // button.
  e.pointerUp(1, {10, 10});
  e.frame();
  EXPECT_EQ(Probe::journal().size(), 1u);

  // The top object under a point wins; a tap-through object lets taps fall through.
  EXPECT_EQ(e.hitTest(canvasPointOf(e, "cover"))->name(), "cover");
  // With `cover` gone only `glass` is left at the point, and the hit test finds nothing.
  e.scene()->find("cover")->setActive(false);
  EXPECT_EQ(e.hitTest(canvasPointOf(e, "cover")), nullptr);
  // The panel's own image is hit outside the button, and it has no button.
  EXPECT_EQ(Engine::buttonFor(e.hitTest(press + Vec2{70, 0})), nullptr);
  // A hidden button is not pressed.
  e.scene()->find("press")->setActive(false);
  // The point now falls on the panel behind the button, so the count stays at one.
  tap(e, press);
  EXPECT_EQ(Probe::journal().size(), 1u);
}

TEST(Engine, SceneLoadIsDeferredUntilTheHandlerAndFrameHaveEnded) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  Probe::journal().clear();
  // The journal entry comes from the press handler, which still sees Main; the switch is done by
  // the time the frame inside `tap` returns.
  tap(e, canvasPointOf(e, "leave"));
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"still in Main"});
  EXPECT_EQ(e.sceneName(), "Other");
}

TEST(Engine, AScenePreloadedIsTheOneTheSwitchStartsAndOneForAnotherSceneIsDropped) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Other"));
  Probe::journal().clear();
  Scene* ahead = e.preloadScene("Main");
  ASSERT_NE(ahead, nullptr);
  // Asking again hands back the scene already built instead of building a second one.
  EXPECT_EQ(e.preloadScene("Main"), ahead);
  // Built, not started, and the running scene is untouched.
  EXPECT_TRUE(Probe::journal().empty());
  EXPECT_EQ(e.sceneName(), "Other");
  e.requestScene("Main");
  e.frame();
  // Comparing pointers proves that the switch took over the preloaded scene; an equal scene loaded
  // afresh would fail.
  EXPECT_EQ(e.scene(), ahead);
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"start 1"}));

  // A preload the game never switches to is let go by the next switch.
  ASSERT_NE(e.preloadScene("Other"), nullptr);
  // Rewriting the file after the preload tells the two apart: only a load made after this line can
  // contain `rewritten`. Switching to Main in between is what drops the stale scene.
  f.write("scenes/Other.json", R"({"objects":[{"name":"rewritten"}]})");
  e.requestScene("Main");
  e.frame();
  e.requestScene("Other");
  e.frame();
  EXPECT_NE(e.scene()->find("rewritten"), nullptr);
}

TEST(Engine, APreloadThatFailsLeavesTheSwitchToReportTheError) {
  EngineFixture f;
  writeTwoScenes(f);
  f.write("scenes/Broken.json", R"({"objects":[{"name":"x","image":{"picture":"no.svg"}}]})");
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  // The failure shows here only as a null result. The later request must still leave Main running
  // and fill in `lastError`.
  EXPECT_EQ(e.preloadScene("Broken"), nullptr);
  e.requestScene("Broken");
  e.frame();
  EXPECT_EQ(e.sceneName(), "Main");
  EXPECT_EQ(e.lastError(),
            "content/scenes/Broken.json: object 'x': picture 'no.svg' not found in the art folder");
}

TEST(Engine, RoutinesRunToTheirFirstWaitAtOnceAndResumeOnTheFrameTheWaitEnds) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  Probe::journal().clear();
  tap(e, canvasPointOf(e, "wait"));  // frame 1: the routine starts in the handler
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"wait begins"});
  EXPECT_EQ(e.frameCount(), 1u);
  // The wait needs 2 x 60 = 120 frames, so 200 leave a margin; the journal entry itself pins the
  // exact frame, 1 + 120 = 121.
  for (int i = 0; i < 200; ++i) e.frame();
  // 2 s of 1/60 s frames after frame 1.
  EXPECT_EQ(Probe::journal().back(), "wait ends at frame 121");
}

TEST(Engine, RoutinesEndWithTheirScene) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  tap(e, canvasPointOf(e, "wait"));
  EXPECT_EQ(e.routines().running(), 1u);
  tap(e, canvasPointOf(e, "leave"));
  EXPECT_EQ(e.routines().running(), 0u);
  // Well past the 120 frames the wait had left, so a routine that outlived its scene would have
  // written its entry by now.
  for (int i = 0; i < 200; ++i) e.frame();
  // `rfind` with position 0 returns 0 only when the text begins with "wait ends".
  EXPECT_NE(Probe::journal().back().rfind("wait ends", 0), 0u);
}

TEST(Engine, AFailedLoadKeepsTheRunningSceneAndSaysWhy) {
  EngineFixture f;
  writeTwoScenes(f);
  f.write("scenes/Broken.json", R"({"objects":[{"name":"x","image":{"picture":"no.svg"}}]})");
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  e.requestScene("Broken");
  e.frame();
  EXPECT_EQ(e.sceneName(), "Main");
  EXPECT_EQ(e.lastError(),
            "content/scenes/Broken.json: object 'x': picture 'no.svg' not found in the art folder");
}

TEST(Engine, NothingChangedMeansNothingNewToDraw) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  // Lets the first frame after loading settle before the revision is noted.
  e.frame();
  auto before = e.revision();
  for (int i = 0; i < 10; ++i) e.frame();
  EXPECT_EQ(e.revision(), before);
  EXPECT_FALSE(e.busy());
  e.scene()->find("cover")->setActive(false);
  // Hiding an object changes the revision at once, with no frame in between.
  EXPECT_NE(e.revision(), before);
}

TEST(Engine, DrawListIsBackToFrontInCanvasUnits) {
  EngineFixture f;
  writeTwoScenes(f);
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main"));
  DrawList list = e.drawList();
  // The buttons carry no image and add nothing to the list, nor does the hidden branch.
  ASSERT_EQ(list.size(), 3u);  // panel, cover, glass
  // The canvas is 720 x 1280, so scene position (0, 0) becomes (360, 640) and the cover at x 300
  // lands at 660.
  EXPECT_EQ(list[0].centre, (Vec2{360, 640}));
  EXPECT_EQ(list[0].size, (Vec2{200, 200}));
  EXPECT_EQ(list[1].centre, (Vec2{660, 640}));
}

TEST(Log, KeepsEveryLineWrittenFromManyThreads) {
  Log log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&log] {
      for (int i = 0; i < 1000; ++i) log.write("line");
    });
  // The size is read only after every thread has ended, so all 4 x 1000 lines must be counted.
  for (auto& t : threads) t.join();
  EXPECT_EQ(log.size(), 4000u);
}

TEST(Tween, DefaultEasingIsOutQuadAndTheLastFrameLandsExactly) {
  TweenSystem tweens;
  float v = 0;
  tweens.add(
      0, 100, 6.0, [&](float x) { v = x; }, 0.0);
  // Out-quad gives 1 - (1 - t)^2, so t = 3 / 6 = 0.5 yields 0.75, or 75 of 100.
  tweens.advance(3.0);
  EXPECT_FLOAT_EQ(v, 75.0f);  // half the time, three quarters of the way
  tweens.advance(6.0);
  // Compared exactly, unlike the halfway value: the end value itself must be set, with no rounding
  // left over, and the finished tween removed.
  EXPECT_EQ(v, 100.0f);
  EXPECT_TRUE(tweens.empty());
}

TEST(Clip, PlaysKeyframesAndLeavesTheLastValuesInPlace) {
  EngineFixture f;
  // Track paths are relative to the object that plays the clip: "key" is its child and the empty
  // path is the holder itself.
  f.write("clips/reveal.json", R"({"tracks":[
      {"path":"key","property":"active","keys":[[0,false],[0.5,true]]},
      {"path":"","property":"position","keys":[[0,[0,0]],[1,[100,0]]]}]})");
  f.write("scenes/Main.json", R"({"objects":[
      {"name":"holder","animation":{"clips":["reveal"]},"children":[{"name":"key"}]}]})");
  Engine& e = f.engine();
  ASSERT_TRUE(e.loadSceneNow("Main")) << e.lastError();
  GameObject* holder = e.scene()->find("holder");
  holder->get<Animation>()->play("reveal");
  // No frame has run yet, so `play` itself applies the keys at time 0.
  EXPECT_FALSE(e.scene()->find("key")->activeSelf());
  // 30 frames make 0.5 s: the moment of the second `active` key, and halfway along the one-second
  // move.
  for (int i = 0; i < 30; ++i) e.frame();
  EXPECT_TRUE(e.scene()->find("key")->activeSelf());
  EXPECT_NEAR(holder->localPosition().x, 50.0f, 0.01f);
  // 90 frames make 1.5 s, half a second past the clip's end; the position stays at its last key
  // and the engine goes idle.
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_EQ(holder->localPosition().x, 100.0f);
  EXPECT_FALSE(e.busy());
}

}  // namespace
}  // namespace fv::test
