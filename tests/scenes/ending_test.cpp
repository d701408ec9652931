/*
 * Loads a copy of the ending scene and drives it by taps and frames, checking visible objects,
 * stored keys, log lines, the banner and the dawn fade. Each test loads first, because taps and
 * lookups search the current scene; the title is only a stub to arrive in.
 */
#include <string>
#include <vector>

#include "flow_fixture.h"

namespace fv::flowtest {
namespace {

// The game's ending scene, with a title to go back to.
class Ending : public FlowFixture {
 protected:
  Ending() {
    copyScene("CLEAR.json");
    stubScene("TitleScene");
  }
};

TEST_F(Ending, StartLogsWhetherTheDollarWasTakenBefore) {
  for (bool taken : {false, true}) {
    store.keys.clear();
    if (taken) store.keys["Gotdollar"] = true;
    // Both keys and log are reset before the load, so exactly one matching line can only come from
    // this pass.
    log.clear();
    load("CLEAR");
    EXPECT_EQ(logged(taken ? "True" : "False"), 1);
  }
}

TEST_F(Ending, ThroughTheDoorToTheDollarAndIntoTheBar) {
  load("CLEAR");
  EXPECT_TRUE(shown("Clearpanel1"));
  EXPECT_FALSE(shown("Clearpanel2"));
  tap("enddoor1");
  EXPECT_FALSE(shown("enddoor1"));
  EXPECT_TRUE(shown("enddoor2"));
  tap("toending");
  EXPECT_FALSE(shown("Clearpanel1"));
  EXPECT_TRUE(shown("Clearpanel2"));
  EXPECT_TRUE(shown("getdollar"));

  tap("getdollar");
  EXPECT_FALSE(shown("getdollar"));
  EXPECT_TRUE(shown("dollar_item"));
  EXPECT_TRUE(shown("dollarBig"));
  EXPECT_TRUE(store.hasKey("Gotdollar"));
  tap("closeitemBtn");
  EXPECT_FALSE(shown("dollarBig"));

  // The first tap selects the item; a second on the selected item opens the big picture, closed
  // above so that its return is visible.
  tap("dollar_item");
  EXPECT_TRUE(object("dollartoggle").get<Toggle>()->isOn());
  EXPECT_FALSE(object("emptytoggle").get<Toggle>()->isOn());
  EXPECT_TRUE(shown("SelectionFrame"));
  tap("dollar_item");
  EXPECT_TRUE(shown("dollarBig"));
}

TEST_F(Ending, BackRequestsTheTitleThenSavesThenTakesTheBannerAway) {
  load("CLEAR");
  ASSERT_EQ(ads.bannerCount(), 1u);
  std::vector<std::string> atAutoSave;
  // Sampled inside the save: still "CLEAR" with one banner, so the save precedes both the scene
  // change and the banner's removal.
  store.onAutoSave = [&] {
    atAutoSave = {engine().sceneName(), std::to_string(ads.bannerCount())};
  };
  tap("backBtn");
  EXPECT_EQ(store.autoSaves, 1);
  EXPECT_EQ(atAutoSave, (std::vector<std::string>{"CLEAR", "1"}));
  EXPECT_EQ(ads.bannerCount(), 0u);
  EXPECT_EQ(engine().sceneName(), "TitleScene");
  EXPECT_FALSE(store.hasKey("Gotdollar"));
}

TEST_F(Ending, TheDawnIsFirstOpaqueOnThe202ndFrameAfterThePanelOpens) {
  load("CLEAR");
  tap("enddoor1");
  tap("toending");
  auto alpha = [&] { return object("dawnlight").get<Image>()->color().a; };
  // The frame of the tap is drawn before the fade's first step, and already without the glow.
  EXPECT_EQ(alpha(), 0.0f);
  for (const DrawItem& item : engine().drawList()) EXPECT_NE(item.picture, "ending/dawn_glow.svg");
  frames(1);
  EXPECT_EQ(alpha(), 0.0f);
  // The tap's own frame is not counted: 1 + 200 = 201 frames stay below full alpha, and the next
  // reaches it.
  frames(200);
  EXPECT_LT(alpha(), 1.0f);
  frames(1);
  EXPECT_GE(alpha(), 1.0f);
}

TEST_F(Ending, NothingInTheEndingIsAutoSavedSoEveryEndingStartsFresh) {
  load("CLEAR");
  // A marked object would get its saved active flag back, such as an already opened door staying
  // hidden.
  for (GameObject* o : engine().scene()->allObjects()) EXPECT_FALSE(o->autoSaved()) << o->name();
}

}  // namespace
}  // namespace fv::flowtest
