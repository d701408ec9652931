#include <set>
#include <string>

#include "flow_fixture.h"

namespace fv::flowtest {
namespace {

// The game's title, leading to a stand-in main scene.
class Title : public FlowFixture {
 protected:
  Title() {
    copyScene("TitleScene.json");
    copyScene("save_notice.json");
    stubScene("FROSTVALE");
  }
  void startWith(std::set<std::string> keys) {
    for (const auto& k : keys) store.keys[k] = true;
    load("TitleScene");
    frames(1);
  }
  std::string label() { return object("Load_text_ob").get<Label>()->text(); }
  // Frames of 1/60 s in a given number of seconds.
  static int framesIn(double s) { return static_cast<int>(s * 60 + 0.5); }
};

// The fraction is cut off, not rounded: 57.8 reads 57% and 99.99 reads 99%, so a bar that is
// almost full never claims 100%.
TEST_F(Title, TheLabelShowsTheWholePercentBelowTheBarsValue) {
  startWith({});
  const std::pair<float, const char*> cases[] = {{0, "LOADING... 0%"},
                                                 {57.8f, "LOADING... 57%"},
                                                 {99.99f, "LOADING... 99%"},
                                                 {100, "LOADING... 100%"}};
  for (const auto& [value, text] : cases) {
    object("Slider_ob").get<Slider>()->setValue(value);
    frames(1);
    EXPECT_EQ(label(), text);
  }
}

TEST_F(Title, TheDollarBadgeShowsOnlyOnceTheDollarWasTaken) {
  for (bool taken : {false, true}) {
    store.keys.clear();
    // When the dollar was not taken the key is absent, not stored as false.
    if (taken) store.keys["Gotdollar"] = true;
    load("TitleScene");
    EXPECT_EQ(shown("invimes"), taken);
  }
}

TEST_F(Title, StartDeletesAnExistingGameSixSecondsAfterThePressThenLoadsTheMainScene) {
  startWith({"Gotgamestart", "Gotdollar"});
  tap("StartButton");
  // A saved game is at stake: first the question, and nothing runs until it is answered.
  EXPECT_TRUE(shown("newGamePanel"));
  EXPECT_FALSE(shown("Slider_ob"));
  tap("newGameYes");
  EXPECT_FALSE(shown("newGamePanel"));
  EXPECT_TRUE(shown("Slider_ob"));
  EXPECT_TRUE(shown("Load_text_ob"));
  // The advert is offered 5.5 s after the press, the save goes 0.5 s later.
  frames(framesIn(5.5) - 1);
  EXPECT_FALSE(ads.interstitialShown());
  frames(1);
  EXPECT_TRUE(ads.interstitialShown());
  EXPECT_GT(object("Slider_ob").get<Slider>()->value(), 95.0f);
  frames(framesIn(0.5) - 1);
  EXPECT_EQ(engine().sceneName(), "TitleScene");
  EXPECT_TRUE(store.hasKey("Gotdollar"));
  frames(1);
  EXPECT_EQ(engine().sceneName(), "FROSTVALE");
  EXPECT_EQ(store.deleted, std::vector<std::string>{"SaveFile.sav"});
  EXPECT_TRUE(store.keys.empty());
}

TEST_F(Title, WhatStartAndContinueDoDependsOnlyOnTheKeys) {
  struct Case {
    const char* button;
    std::set<std::string> keys;
    const char* answer;  // the answer to New Game's question, when it asks one
    const char* scene;
    bool deletes;
  };
  const Case cases[] = {
      {"StartButton", {}, nullptr, "FROSTVALE", false},
      {"StartButton", {"Gotmenu", "Gotdollar"}, nullptr, "FROSTVALE", false},
      {"StartButton", {"Gotgamestart"}, "newGameYes", "FROSTVALE", true},
      {"StartButton", {"Gotgamestart"}, "newGameNo", "TitleScene", false},
      {"ContinueButton", {}, nullptr, "TitleScene", false},
      {"ContinueButton", {"Gotdollar"}, nullptr, "TitleScene", false},
      {"ContinueButton", {"Gotgamestart"}, nullptr, "FROSTVALE", false},
      {"ContinueButton", {"Gotmenu"}, nullptr, "FROSTVALE", false},
      {"ContinueButton", {"Gotopening"}, nullptr, "FROSTVALE", false},
  };
  for (const Case& c : cases) {
    store.keys.clear();
    store.deleted.clear();
    startWith(c.keys);
    tap(c.button);
    EXPECT_EQ(shown("newGamePanel"), c.answer != nullptr);
    if (c.answer) tap(c.answer);
    EXPECT_FALSE(shown("newGamePanel"));
    frames(framesIn(6.0));
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.keys.size()) + " key(s)");
    EXPECT_EQ(engine().sceneName(), c.scene);
    EXPECT_EQ(store.deleted.size(), c.deletes ? 1u : 0u);
    if (engine().sceneName() == "TitleScene" && shown("Slider_ob")) {
      // Left on the title: the bar is full (the label reads it the frame after) and the
      // buttons still work.
      frames(1);
      EXPECT_EQ(label(), "LOADING... 100%");
      EXPECT_NE(Engine::buttonFor(
                    engine().hitTest(centreToCanvas(object("ContinueButton").worldPosition()))),
                nullptr);
    }
  }
}

TEST_F(Title, StartThenContinueWithinSixSecondsRunsBothAndTheStartRunWins) {
  startWith({"Gotgamestart", "Gotopening"});
  tap("StartButton");
  tap("newGameYes");
  frames(60);
  tap("ContinueButton");
  EXPECT_EQ(engine().routines().running(), 2u);
  frames(framesIn(6.0) - 62);
  EXPECT_EQ(engine().sceneName(), "TitleScene");
  frames(1);
  EXPECT_EQ(engine().sceneName(), "FROSTVALE");
  EXPECT_TRUE(store.keys.empty());
}

TEST_F(Title, StartBeforeTheInterstitialHasLoadedStillLoadsOnTime) {
  // Held before the scene loads, so that no interstitial can be ready by the time of the press.
  ads.holdLoads(true);
  startWith({});
  tap("StartButton");
  frames(framesIn(6.0));
  EXPECT_FALSE(ads.interstitialShown());
  EXPECT_EQ(engine().sceneName(), "FROSTVALE");
}

TEST_F(Title, LinksOpenOnlyWebAddressesFromTheSettings) {
  struct Case {
    const char* button;
    const char* key;
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"webBtn", "webUrl", "https://frostvale.example/", true},
      {"privacyBtn", "privacyUrl", "http://frostvale.example/privacy", false},
      {"appBtn", "appsUrl", "HTTPS://frostvale.example/games", true},
      {"webBtn", "webUrl", "https://frostvale.example@evil.test/", false},
      {"webBtn", "webUrl", "javascript:alert(1)", false},
      {"privacyBtn", "privacyUrl", "file:///etc/passwd", false},
      {"appBtn", "appsUrl", "https://frostvale.example/a b", false},
      {"webBtn", "webUrl", "https://", false},
      {"appBtn", "appsUrl", "", false},
  };
  startWith({});
  for (const Case& c : cases) {
    device.opened.clear();
    useLinks(std::string("{\"") + c.key + "\": \"" + c.url + "\"}");
    std::size_t before = log.size();
    tap(c.button);
    SCOPED_TRACE(c.url);
    if (c.opens) {
      EXPECT_EQ(device.opened, std::vector<std::string>{c.url});
      EXPECT_EQ(log.size(), before);
    } else {
      // The settings refuse the address as they read it, so the link has none to open.
      EXPECT_TRUE(device.opened.empty());
      ASSERT_FALSE(log.linesFrom(before).empty());
      EXPECT_EQ(log.linesFrom(before).back(),
                std::string("link ") + c.key + " refused: \"\" is not a plain https:// address");
    }
  }
}

}  // namespace
}  // namespace fv::flowtest
