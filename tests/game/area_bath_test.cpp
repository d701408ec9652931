/*
 * Plays the bathroom, laundry, knitting and window puzzles through the real game scene. Each test
 * writes a save that puts the player in one view with chosen keys and held items, starts the game
 * on it and runs a short script of taps and checks. run returns an empty string when the script
 * passes and the failure text otherwise, so comparing with "" shows the failing line. A check of
 * sounds covers those played since the previous such check, and with no names it demands silence.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_manager.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

// A save that puts the player in one view with the given keys and held items: `keys` and
// `objects` are JSON members ("\"Gotx\":true", "\"Canvas/...\":true").
std::string saveIn(const std::string& view, const std::string& keys = "",
                   const std::string& objects = "") {
  // Room1 is switched off as the chosen view is switched on, so the two are not shown together.
  std::string scene = "\"Canvas/Views/Room1\":false,\"Canvas/Views/" + view + "\":true";
  if (!objects.empty()) scene += "," + objects;
  // The callers' members follow fixed ones, so the comma is added here and arguments must not
  // begin with one. An empty argument adds nothing, which keeps the JSON valid.
  return R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true)" +
         (keys.empty() ? "" : "," + keys) + R"(},"scenes":{"FROSTVALE":{)" + scene + "}}}";
}

// Selects a held item from the bar and closes the close-up that the tap opened.
std::string pick(const std::string& item) {
  // The selection outlives the close-up, so the next tap in the view uses the item. Neither tap
  // makes a sound, so later sound checks need not allow for them.
  return "tap " + item + "\ntap @Pushitemclose\n";
}

// Gives one JSON member for saveIn's objects argument, marking the item as shown in the bar under
// its toggle.
std::string held(const std::string& toggle, const std::string& item) {
  return "\"Canvas/InventoryBar/" + toggle + "/" + item + "\":true";
}

TEST(WashingMachine, RunsOnlyWithTheLidShutAndBothThingsInside) {
  struct Case {
    const char* what;
    const char* keys;
    bool lidOpen;
    bool runs;
  };
  // Each refused case lacks just one condition, so a failure points to the condition that was
  // ignored.
  const Case cases[] = {
      {"lid open, both inside", R"("Gotsethate":true,"Gotsetpod":true)", true, false},
      {"lid shut, only the hate item", R"("Gotsethate":true)", false, false},
      {"lid shut, only the pod", R"("Gotsetpod":true)", false, false},
      {"lid shut, both inside", R"("Gotsethate":true,"Gotsetpod":true)", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture g;
    g.writeSave(saveIn("Roommachine", c.keys));
    g.start();
    if (c.lidOpen) {
      // The lid starts shut, so one tap opens it. Checking the sound here also uses up its Click,
      // so the silence check after the refused start is not upset by it.
      ASSERT_EQ(g.run("tap @Pushmachinelid1\nexpect sounds Click\n"), "");
    }
    // The button swaps and the pod disappears at once, while lanhate is checked 2.5 s later. The
    // lid must then be opened to reach getlove.
    if (c.runs) {
      EXPECT_EQ(
          g.run("tap lanbtn1\nexpect hidden lanbtn1\nexpect shown lanbtn2\nexpect hidden setpod\n"
                "expect sounds Click\nwait 2.5\nexpect hidden lanhate\n"
                "tap @Pushmachinelid1\ntap getlove\nexpect shown love_item\n"),
          "");
    } else {
      // A refused press must leave no trace: the same button, no sound and nothing to collect.
      EXPECT_EQ(g.run("tap lanbtn1\nexpect shown lanbtn1\nexpect hidden lanbtn2\nexpect sounds\n"
                      "expect hidden getlove\n"),
                "");
    }
  }
}

// The open lid is not kept across a restart, but the two keys are. The flag and the shown lid must
// agree afterwards, or the machine would look shut and refuse to run.
TEST(WashingMachine, TheLidStartsShutAfterARestartAndTheMachineRuns) {
  GameFixture g;
  g.writeSave(saveIn("Roommachine", R"("Gotsethate":true,"Gotsetpod":true)"));
  g.start();
  ASSERT_EQ(g.run("tap @Pushmachinelid1\nexpect shown machinelid2\nrestart\n"), "");
  // Fetched after the restart, so that it reads the restarted game's manager.
  EXPECT_FALSE(g.behaviour<GameManager>("GameManager").machinelid);
  EXPECT_EQ(g.run("expect shown machinelid1\nexpect hidden machinelid2\ntap lanbtn1\n"
                  "expect shown lanbtn2\n"),
            "");
}

TEST(WashingMachine, EachSelectedThingGoesInOnItsOwn) {
  struct Case {
    const char* toggle;
    const char* item;
    const char* shows;
    const char* other;
    const char* log;
    const char* key;
    const char* noKey;
  };
  // other and noKey name the partner thing, so each case also shows that putting one in does not
  // count for both.
  const Case cases[] = {
      {"hatetoggle", "hate_item", "lanhate", "setpod", "sethate", "Gotsethate", "Gotsetpod"},
      {"podtoggle", "pod_item", "setpod", "lanhate", "setpod", "Gotsetpod", "Gotsethate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    GameFixture g;
    g.writeSave(saveIn("Roommachine", "", held(c.toggle, c.item)));
    g.start();
    // The two Clicks are the lid and the drum; selecting the item is silent.
    EXPECT_EQ(g.run(pick(c.item) + "tap @Pushmachinelid1\ntap drum\n" + "expect shown " + c.shows +
                    "\nexpect hidden " + c.other + "\nexpect hidden " + c.item + "\nexpect key " +
                    c.key + "\nexpect nokey " + c.noKey + "\nexpect log " + c.log +
                    "\nexpect sounds Click Click\n"),
              "");
  }
}

TEST(Knitting, TheTwistedYarnKnitsAndEitherStrandAloneGetsAWord) {
  struct Case {
    const char* toggle;  // "" for nothing selected
    const char* item;
    const char* expect;
  };
  // Only the combined item is taken and sets the key. Either strand alone brings up fukidashi and
  // stays in the bar, while an unrelated item or no selection does nothing. The way out appears
  // some time after the knitting, hence the wait of 2.
  const Case cases[] = {
      {"combinetoggle", "combine_item",
       "expect hidden fukidashi\nexpect shown miniknit1\nexpect shown miniknit2\n"
       "expect hidden addknit\nexpect hidden combine_item\nexpect key Gotsetknit\n"
       "expect sounds Cloth\nwait 2\nexpect shown Pushtomountain_from_Roomknithand\n"},
      {"yarntoggle", "yarn_item",
       "expect shown fukidashi\nexpect shown yarn_item\nexpect nokey Gotsetknit\nexpect sounds\n"
       "expect hidden Pushtomountain_from_Roomknithand\n"},
      {"threadtoggle", "thread_item",
       "expect shown fukidashi\nexpect shown thread_item\nexpect nokey Gotsetknit\n"
       "expect sounds\n"},
      {"sugartoggle", "sugar_item",
       "expect hidden fukidashi\nexpect shown addknit\nexpect sounds\n"},
      {"", "", "expect hidden fukidashi\nexpect shown addknit\nexpect sounds\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    GameFixture g;
    // An empty toggle means nothing is held or selected, so both the saved item and the pick are
    // left out.
    const bool any = *c.toggle != '\0';
    g.writeSave(saveIn("Roomknithand", "", any ? held(c.toggle, c.item) : ""));
    g.start();
    EXPECT_EQ(g.run((any ? pick(c.item) : std::string()) + "tap addknit\n" + c.expect), "");
  }
}

// Covers two ways to dismiss it: a tap on fukidashi itself, and leaving the view while it is up.
TEST(Knitting, TheBubbleGoesAwayWhenTappedAndWhenThePlayerLeaves) {
  GameFixture g;
  g.writeSave(saveIn("Roomknithand", "", held("yarntoggle", "yarn_item")));
  g.start();
  EXPECT_EQ(g.run(pick("yarn_item") +
                  "tap addknit\ntap fukidashi\nexpect hidden fukidashi\n"
                  "tap addknit\nexpect shown fukidashi\ntap @Backtobed\nexpect hidden fukidashi\n"),
            "");
}

TEST(BathProps, EachMovesAsideAndBackWithItsOwnSound) {
  struct Case {
    const char* view;
    const char* prop;
    // A pointer to member lets one loop check a different flag of the same manager for each prop.
    bool GameManager::*flag;
    Vec2 resting;
    Vec2 moved;
    const char* sounds;
  };
  // The positions are the prop's local ones, before and after a tap. An empty sounds entry means
  // the prop moves silently.
  const Case cases[] = {
      {"Roomtowel", "towel", &GameManager::towelset, {19, 209}, {19, 451}, "Cloth"},
      {"Roombathleft", "pink1", &GameManager::pink1set, {106, 189}, {159, 485}, "Click"},
      {"Roombathleft", "pink2", &GameManager::pink2set, {-55, 90}, {-181, 335}, "Click"},
      {"Roombathleft", "oil", &GameManager::oilset, {-190, -68}, {-190, 17}, ""},
      {"Roombathleft", "toner1", &GameManager::tonerset1, {-53, -55.5f}, {-53, -9}, ""},
      {"Roombathleft", "toner2", &GameManager::tonerset2, {56, -55.5f}, {56, -9}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prop);
    GameFixture g;
    g.writeSave(saveIn(c.view));
    g.start();
    auto& gm = g.behaviour<GameManager>("GameManager");
    // Kept over both taps, which is fine because this test does not restart the game.
    GameObject* prop = g.host->engine().scene()->find(c.prop);
    EXPECT_EQ(prop->localPosition().x, c.resting.x);
    EXPECT_EQ(prop->localPosition().y, c.resting.y);
    const std::string sounds = std::string("expect sounds ") + c.sounds + "\n";
    ASSERT_EQ(g.run(std::string("tap ") + c.prop + "\n" + sounds), "");
    EXPECT_TRUE(gm.*c.flag);
    EXPECT_EQ(prop->localPosition().x, c.moved.x);
    EXPECT_EQ(prop->localPosition().y, c.moved.y);
    // The same tap now has to undo the move, clear the flag and play the same sound again.
    ASSERT_EQ(g.run(std::string("tap ") + c.prop + "\n" + sounds), "");
    EXPECT_FALSE(gm.*c.flag);
    EXPECT_EQ(prop->localPosition().y, c.resting.y);
  }
}

TEST(BathGates, EachOpensOnlyOnceItsLockIsOpen) {
  struct Case {
    const char* view;
    const char* objects;  // what must be shown for the gate to be reachable
    const char* key;
    const char* tap;  // the gate, after what opens it into view
    const char* opened;
    const char* sound;
  };
  // The snowman case needs a held item as well as the key: its entry first taps the item, then
  // taps the gate in the close-up. The others tap the gate directly.
  const Case cases[] = {
      {"Roomlaundrydoor", "", "Gotcanelock", "laundrydoor", "tolaundry", "Door"},
      {"Roomtobath", "", "Gotbathlock", "bathdoor1", "tobathroom", "Door"},
      {"Roombathcabi", "", "Gotbathcabi", "bathcabi1", "bathcabi2", "Cabi"},
      {"Roombathright", R"("Canvas/InventoryBar/snowgifttoggle/snowgift_item":true)", "Gotsnowman",
       "snowgift_item\ntap snowgift1", "getspoon", "Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    // Both runs get the same objects and differ only in the key, so the key alone decides the
    // outcome.
    for (bool withKey : {false, true}) {
      GameFixture g;
      g.writeSave(saveIn(c.view, withKey ? std::string("\"") + c.key + "\":true" : "", c.objects));
      g.start();
      const std::string tap = std::string("tap ") + c.tap + "\n";
      // Takes the word after the last space: "snowgift_item\ntap snowgift1" gives "snowgift1".
      // With no space rfind returns npos, and npos + 1 wraps to 0, so "laundrydoor" is kept whole.
      const std::string gate = std::string(c.tap).substr(std::string(c.tap).rfind(' ') + 1);
      if (withKey)
        EXPECT_EQ(g.run(tap + "expect hidden " + gate + "\nexpect shown " + c.opened +
                        "\nexpect sounds " + c.sound + "\n"),
                  "");
      else
        EXPECT_EQ(g.run(tap + "expect shown " + gate + "\nexpect hidden " + c.opened +
                        "\nexpect sounds\n"),
                  "");
    }
  }
}

TEST(BathCabinet, OpensAndClosesAgainOnceUnlocked) {
  GameFixture g;
  // The two Cabi sounds are one opening and one closing. Opening it again and taking the sugar
  // shows that closing did not lock it.
  g.writeSave(saveIn("Roombathcabi", R"("Gotbathcabi":true)"));
  g.start();
  EXPECT_EQ(g.run("tap bathcabi1\ntap bathcabi2\nexpect shown bathcabi1\nexpect sounds Cabi Cabi\n"
                  "tap bathcabi1\ntap getsugar\nexpect shown sugar_item\n"),
            "");
}

TEST(Tub, TheSpoonStirsUpTheRingBoxSilentlyAndTheSpotStays) {
  GameFixture g;
  g.writeSave(saveIn("Roomtub", "", held("spoontoggle", "spoon_item")));
  g.start();
  // With the cover on, the water is out of reach.
  EXPECT_EQ(g.run("expect hidden setladle\n" + pick("spoon_item") +
                  "tap souplid1\nexpect shown souplid2\nexpect sounds Click\ntap setladle\n"
                  "expect hidden spoon_item\nexpect key Gotusespoon\nexpect sounds\n"
                  "expect shown setladle\nwait 2.5\nexpect shown ringbox\nexpect shown ladle\n"
                  "tap setladle\nexpect sounds\ntap getring\nexpect shown ring_item\n"
                  "expect hidden ladle\n"),
            "");
}

TEST(GingerbreadWindow, SugarBringsTheSnowAndItsTracks) {
  GameFixture g;
  g.writeSave(saveIn("Roomsunset", "", held("sugartoggle", "sugar_item")));
  g.start();
  // The first tap has nothing selected and must not set the key, even though the sugar is in the
  // bar. The tracks are checked after a wait of 3, then again after a restart to show that they
  // were saved.
  EXPECT_EQ(g.run("tap setsnow\nexpect nokey Gotsnow\n" + pick("sugar_item") +
                  "tap setsnow\nexpect key Gotsnow\nexpect hidden sugar_item\nexpect shown snowy\n"
                  "expect hidden sunset\nexpect shown window2\n"
                  "expect sounds\nwait 3\nexpect shown snowtracks\nrestart\n"
                  "expect shown snowtracks\nexpect hidden setsnow\n"),
            "");
}

}  // namespace
}  // namespace fv::test
