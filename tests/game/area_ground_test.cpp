#include <gtest/gtest.h>

#include <string>

#include "app/content_check.h"
#include "engine/scene.h"
#include "game/game_manager.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

// A save past the opening, with the given progress keys already written.
std::string saveWith(const std::string& keys) {
  std::string k = R"("Gotgamestart":true,"Gotopening":true)";
  if (!keys.empty()) k += "," + keys;
  return R"({"format":1,"keys":{)" + k + R"(},"scenes":{}})";
}

// The stove in every order a player can work it: the knob turns a quarter each way, heating
// starts only when a set, unheated pot meets the fire, and the knob is out of reach meanwhile.
TEST(GroundStove, HeatsThePotInWhicheverOrderThePotAndTheFireCome) {
  struct Case {
    const char* name;
    const char* keys;     // progress written before this run
    bool holdWaterPot;    // the water pot is in the bar and selected
    const char* presses;  // script lines run in the oven view
    bool heats;           // the hot pot is offered two seconds after the last press
    float knob;           // the knob's rotation after the presses
  };
  const Case cases[] = {
      {"pot then fire", "", true, "tap @Pushsetpot\ntap @Pushfirebtn\n", true, 90},
      {"fire then pot", "", true, "tap @Pushfirebtn\ntap @Pushsetpot\n", true, 90},
      {"pot without fire", "", true, "tap @Pushsetpot\n", false, 0},
      {"fire without pot", "", false, "tap @Pushfirebtn\n", false, 90},
      {"fire on and off without pot", "", false, "tap @Pushfirebtn\ntap @Pushfirebtn\n", false, 0},
      {"after the hot pot is taken", R"("Gotsetwaterpot":true,"Gothotpot":true)", false,
       "tap @Pushfirebtn\n", false, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    g.writeSave(saveWith(c.keys));
    g.start();
    std::string setup = "tap @Push1L\ntap @Pushtooven\n";
    if (c.holdWaterPot) {
      auto& gm = g.behaviour<GameManager>("GameManager");
      gm.waterpot_item->setActive(true);
      gm.waterpottoggle->setOn(true);
    }
    ASSERT_EQ(g.run(setup + c.presses), "");
    auto& gm = g.behaviour<GameManager>("GameManager");
    EXPECT_FLOAT_EQ(gm.ovenbtn->rotation(), c.knob);
    if (c.heats) {
      // The knob cannot be touched while the pot heats, and the fire keeps burning after.
      EXPECT_EQ(g.run("expect hidden firebtn\nwait 1.9\nexpect hidden gethotpot\nwait 0.2\n"
                      "expect shown steam\nexpect shown gethotpot\nexpect shown firebtn\n"
                      "expect shown fire\n"),
                "");
      EXPECT_TRUE(gm.fireset);
    } else {
      EXPECT_EQ(g.run("expect shown firebtn\nwait 2.5\nexpect hidden gethotpot\n"
                      "expect hidden steam\n"),
                "");
    }
  }
}

TEST(GroundStove, SettingThePotNeedsTheWaterPotSelected) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  gm.waterpot_item->setActive(true);
  gm.hotpottoggle->setOn(true);  // another item selected
  EXPECT_EQ(
      g.run("tap @Push1L\ntap @Pushtooven\ntap @Pushsetpot\nexpect sounds\n"
            "expect hidden ovenpot\nexpect nokey Gotsetwaterpot\nexpect shown waterpot_item\n"),
      "");
}

// The pot heats again from scratch after a kill while it was on the fire: the knob was never
// saved hidden, and lighting the fire starts the two seconds over.
TEST(GroundStove, AKillWhileThePotHeatsLeavesTheStoveUsable) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  gm.waterpot_item->setActive(true);
  gm.waterpottoggle->setOn(true);
  ASSERT_EQ(g.run("tap @Push1L\ntap @Pushtooven\ntap @Pushsetpot\ntap @Pushfirebtn\nwait 0.5\n"
                  "crash\nwait 0.5\nexpect shown Roomoven\nexpect shown ovenpot\n"
                  "expect shown firebtn\nexpect hidden fire\ntap @Pushfirebtn\nwait 2.1\n"
                  "expect shown gethotpot\n"),
            "");
}

TEST(GroundDrawer, TheTopDrawerShowsItsLockUntilTheFlowerLockOpens) {
  GameFixture g;
  g.writeSave(saveWith(R"("Gotbuds":true)"));
  g.start();
  // Shut: the lock's panel, silently, and the drawer stays closed.
  ASSERT_EQ(
      g.run("tap @Push1L\ntap @Pushtodrawer\ntap @Pushdrawerclose1\nexpect sounds\n"
            "expect shown flowerlockBig\nexpect shown drawerclose1\nexpect hidden draweropen1\n"),
      "");
  // Plum, gold, blue: the lock opens with a click only, and then the drawer slides open.
  std::string wheels;
  for (int i = 0; i < 5; ++i) wheels += "tap @Pushf1\n";
  for (int i = 0; i < 2; ++i) wheels += "tap @Pushfb1\n";
  for (int i = 0; i < 4; ++i) wheels += "tap @Pushfc1\n";
  // Eleven clicks and no unlock sound: this lock opens quietly.
  wheels += "expect sounds";
  for (int i = 0; i < 11; ++i) wheels += " Click";
  ASSERT_EQ(
      g.run(wheels + "\nexpect key Gotdrawer\ntap @Pushflowerlockclose\n"
                     "tap @Pushdrawerclose1\nexpect sounds Slide\nexpect shown draweropen1\n"
                     "expect shown getbattery\ntap @Pushdraweropen1\nexpect shown drawerclose1\n"),
      "");
}

TEST(GroundFlower, EachTapSwapsBetweenTheCloseLookAndItsPot) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  ASSERT_EQ(g.run("tap @Push1L\ntap @Pushtodrawer\n"), "");
  const struct { float scale, y; } expected[] = {{1.5f, 250}, {1, 67}, {1.5f, 250}};
  for (const auto& e : expected) {
    ASSERT_EQ(g.run("tap flower\n"), "");
    EXPECT_FLOAT_EQ(gm.flower->localScale().x, e.scale);
    EXPECT_FLOAT_EQ(gm.flower->localScale().y, e.scale);
    EXPECT_FLOAT_EQ(gm.flower->localPosition().x, -142);
    EXPECT_FLOAT_EQ(gm.flower->localPosition().y, e.y);
  }
  EXPECT_EQ(g.run("expect sounds\n"), "");
}

// The flower takes warm water only: watering shows its buds, which open into the three colours
// of the drawer's lock and stay open after a restart.
TEST(GroundFlower, TheHotPotWakesTheBudsForGood) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  gm.hotpot_item->setActive(true);
  ASSERT_EQ(g.run("tap @Push1L\ntap @Pushtodrawer\ntap @Pushaddwater\nexpect sounds\n"
                  "expect nokey Gotbuds\n"),
            "");
  gm.hotpottoggle->setOn(true);
  ASSERT_EQ(
      g.run("tap @Pushaddwater\nexpect sounds Water\nexpect key Gotbuds\n"
            "expect hidden hotpot_item\nexpect hidden addwater\nwait 3\n"
            "expect shown bloom1\nexpect shown bloom2\nexpect shown bloom3\nrestart\nwait 0.5\n"
            "expect shown bloom2\nexpect hidden addwater\n"),
      "");
}

// The globe lights with the battery; its play button runs the light show again from the start.
TEST(GroundGlobe, ThePlayButtonReplaysTheLights) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  gm.globe_item->setActive(true);
  gm.battery_item->setActive(true);
  gm.globeBig->setActive(true);
  ASSERT_EQ(g.run("tap @Pushsnowbig1\nexpect hidden globeAnim\nexpect nokey Gotlight\n"), "");
  gm.batterytoggle->setOn(true);
  ASSERT_EQ(g.run("tap @Pushsnowbig1\nexpect key Gotlight\nexpect hidden battery_item\n"
                  "expect hidden snowbig1\nexpect shown playbtn\nwait 3.5\n"
                  "expect shown globelights5\n"),
            "");
  for (int replay = 0; replay < 2; ++replay) {
    ASSERT_EQ(g.run("tap @Pushplaybtn\nexpect sounds\nexpect hidden globelights5\nwait 3.5\n"
                    "expect shown globelights5\n"),
              "");
  }
}

TEST(GroundStair, TheTrapdoorOpensOnlyAfterItsLockAndTakesTheGlobe) {
  for (bool globeSelected : {false, true}) {
    SCOPED_TRACE(globeSelected ? "globe selected" : "globe not selected");
    GameFixture g;
    g.writeSave(saveWith(""));
    g.start();
    auto& gm = g.behaviour<GameManager>("GameManager");
    gm.globe_item->setActive(true);
    gm.globetoggle->setOn(globeSelected);
    ASSERT_EQ(g.run("tap @Pushtobench\ntap @Pushstairlid\nexpect shown stairlid\n"
                    "expect hidden tostair\nexpect shown globe_item\nexpect nokey Gotseestair\n"),
              "");
    gm.keyStore().saveBool("Gotstairgift", true);
    ASSERT_EQ(g.run("tap @Pushstairlid\nexpect sounds\nexpect shown stairlid2\n"
                    "expect shown tostair\nexpect hidden globe_item\nexpect key Gotseestair\n"
                    "tap @Pushtostair\nexpect shown Roomstair\n"),
              "");
  }
}

TEST(GroundFan, GoingBackToTheHallTakesTheFanDown) {
  GameFixture g;
  g.writeSave(saveWith(""));
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  gm.fan_item->setActive(true);
  ASSERT_EQ(g.run("tap @Push1L\ntap @Push4L\ntap @Pushsetfan\nexpect hidden fanmask\n"), "");
  gm.fantoggle->setOn(true);
  ASSERT_EQ(g.run("tap @Pushsetfan\nexpect shown fanmask\nexpect shown fan_item\n"
                  "tap @Pushtoart\ntap @backtoroom3\nexpect hidden fanmask\nexpect shown setfan\n"
                  "tap @Pushsetfan\nexpect shown fanmask\n"),
            "");
}

TEST(GroundContent, TheWholeGameContentChecksClean) {
  int scenes = 0;
  GameFixture g;
  auto findings = checkContent(g.paths.content, g.paths.sounds, scenes);
  for (const auto& f : findings) ADD_FAILURE() << f;
  EXPECT_GT(scenes, 0);
}

}  // namespace
}  // namespace fv::test
