#include <string>
#include <vector>

#include "flow_fixture.h"
#include "scenes/opening/open_btn.h"

namespace fv::flowtest {
namespace {

// The main scene's flow content (opening, help, menu, banner, offline notice) on its own, with
// the controller's menu handlers stood in for, and a title to leave for.
class MainFlow : public FlowFixture {
 protected:
  MainFlow() {
    // Main.json names this behaviour type, so it has to be in the registry before the first load.
    registry.add(GameManagerDouble::describe());
    copyScene("frostvale_flow.json");
    write("scenes/Main.json", R"({"include": ["frostvale_flow.json"], "objects": [
        {"name": "GameManager", "behaviours": [{"type": "GameManager"}]},
        {"name": "TopStrip", "pos": [0, 590], "size": [720, 100]},
        {"name": "Panels"}]})");
    stubScene("TitleScene");
  }
  // Reads the alpha of whichever drawable the object carries, trying the label first, then the
  // sprite, then the image. The object must have one of the three.
  float alphaOf(const std::string& name) {
    GameObject& o = object(name);
    if (auto* l = o.get<Label>()) return l->color().a;
    if (auto* s = o.get<SpriteRenderer>()) return s->color().a;
    return o.get<Image>()->color().a;
  }
};

TEST_F(MainFlow, TheOpeningPlaysInTwoTapsAndClosesForGoodTwoSecondsAfterTheSecond) {
  load("Main");
  EXPECT_EQ(logged("False"), 1);
  for (const char* name : {"openPanel", "Opentext", "openBtn", "open1"}) EXPECT_TRUE(shown(name));
  for (const char* name : {"openBtn2", "open2", "open3"}) EXPECT_FALSE(shown(name));

  tap("openBtn");
  EXPECT_FALSE(shown("openBtn"));
  EXPECT_TRUE(shown("openBtn2"));
  EXPECT_TRUE(shown("open1"));
  // The picture stays active and is only made fully transparent, so shown() alone could not tell
  // that it has gone.
  EXPECT_EQ(object("open1").get<Image>()->color(), (Color{0, 0, 0, 0}));
  EXPECT_TRUE(shown("open2"));

  tap("openBtn2");
  EXPECT_TRUE(shown("open3"));
  EXPECT_FALSE(shown("Opentext"));
  EXPECT_GT(engine().animations().playingCount(), 0u);
  // The second tap's own frame is not counted: the panel is still open after 119 more frames and
  // closes on the 120th, two seconds at 60 frames a second. The key is written only then.
  frames(119);
  EXPECT_TRUE(shown("openPanel"));
  EXPECT_FALSE(store.hasKey("Gotopening"));
  frames(1);
  EXPECT_FALSE(shown("openPanel"));
  EXPECT_TRUE(store.hasKey("Gotopening"));
  EXPECT_TRUE(object("OpenBtn").get<OpenBtn>()->openingdone);

  load("Main");
  EXPECT_FALSE(shown("openPanel"));
  EXPECT_EQ(logged("True"), 1);
}

TEST_F(MainFlow, LeavingWithinTwoSecondsOfTheSecondTapPlaysTheOpeningAgain) {
  load("Main");
  tap("openBtn");
  tap("openBtn2");
  // Sixty frames are half the wait, so the reload drops the pending close before it can store the
  // key.
  frames(60);
  load("Main");
  EXPECT_FALSE(store.hasKey("Gotopening"));
  EXPECT_TRUE(shown("openPanel"));
  EXPECT_TRUE(shown("openBtn"));
}

TEST_F(MainFlow, TheOpeningTextIsFirstOpaqueOnThe113thFrameAndKeepsGrowing) {
  load("Main");
  frames(1);
  EXPECT_EQ(alphaOf("Opentext"), 0.0f);
  frames(111);
  EXPECT_LT(alphaOf("Opentext"), 1.0f);
  frames(1);
  EXPECT_GE(alphaOf("Opentext"), 1.0f);
  // Alpha is not capped at 1. If 112 even steps reach 1, the 212 steps taken by now give about
  // 1.89, where a capped value would fail the check.
  frames(100);
  EXPECT_GT(alphaOf("Opentext"), 1.8f);
}

TEST_F(MainFlow, TheLampGlowFadesInInTwentyStepsEndingAtExactlyOne) {
  load("Main");
  EXPECT_EQ(alphaOf("openglow"), 0.0f);
  // The first tap starts the fade along with the opening's first step.
  tap("openBtn");
  // The tap has already run a frame, so the list opens with the first step, 0.05, and not with 0.
  // The loop then adds a value only when it changes, however many frames a step lasts.
  std::vector<float> steps{alphaOf("openglow")};
  for (int i = 0; i < 120; ++i) {
    frames(1);
    if (alphaOf("openglow") != steps.back()) steps.push_back(alphaOf("openglow"));
  }
  ASSERT_EQ(steps.size(), 20u);
  // Compared exactly: each step must equal k times 0.05f, since adding 0.05f again and again could
  // round differently. For k = 20 the product rounds to exactly 1.
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(steps[k - 1], static_cast<float>(k) * 0.05f);
  EXPECT_EQ(steps.back(), 1.0f);
  EXPECT_EQ(engine().routines().running(), 0u);
}

TEST_F(MainFlow, TheMenuLeavesForTheTitleAfterSavingTheSceneAndBeforeTheBannerGoes) {
  // With the key set the opening stays closed and cannot take the taps meant for the help and menu
  // buttons.
  store.keys["Gotopening"] = true;
  load("Main");
  ASSERT_EQ(ads.bannerCount(), 1u);
  std::vector<std::string> atAutoSave;
  store.onAutoSave = [&] {
    atAutoSave = {engine().sceneName(), std::to_string(ads.bannerCount())};
  };
  tap("howtoClose");
  tap("setBtn");
  EXPECT_TRUE(store.hasKey("Gotmenu"));
  tap("backbtn");
  EXPECT_EQ(atAutoSave, (std::vector<std::string>{"Main", "1"}));
  EXPECT_EQ(ads.bannerCount(), 0u);
  EXPECT_EQ(engine().sceneName(), "TitleScene");
  // Back in the main scene there is exactly one banner again.
  load("Main");
  // The SDK outlives both scenes, so a banner left behind by the first visit would make this count
  // two.
  EXPECT_EQ(ads.bannerCount(), 1u);
  EXPECT_TRUE(ads.bannerShown());
}

TEST_F(MainFlow, TheMenuLinksOpenTheSettingsAddresses) {
  useLinks(R"({"webUrl": "https://frostvale.example/", "privacyUrl": "ftp://frostvale.example/p",
               "appsUrl": "https://frostvale.example/games"})");
  store.keys["Gotopening"] = true;
  load("Main");
  tap("howtoClose");
  tap("setBtn");
  tap("menuWeb");
  tap("menuPrivacy");
  tap("menuMore");
  EXPECT_EQ(device.opened, (std::vector<std::string>{"https://frostvale.example/",
                                                     "https://frostvale.example/games"}));
  EXPECT_EQ(logged("link privacyUrl refused: \"\" is not a plain https:// address"), 1);
}

TEST_F(MainFlow, TheOfflineNoticeShowsInTheNextFrameAfterTheConnectionDrops) {
  load("Main");
  frames(1);
  EXPECT_FALSE(shown("networkPanel"));
  // The notice follows the device's state frame by frame, so one frame is enough both to show it
  // and to hide it again.
  device.reachable = false;
  frames(1);
  EXPECT_TRUE(shown("networkPanel"));
  device.reachable = true;
  frames(1);
  EXPECT_FALSE(shown("networkPanel"));
}

}  // namespace
}  // namespace fv::flowtest
