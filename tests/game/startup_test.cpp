#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

TEST(MainSceneStartup, AfterTheOpeningThePanelStaysHidden) {
  GameFixture g;
  g.writeSave(R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true},"scenes":{}})");
  g.start();
  EXPECT_EQ(g.run("expect hidden openPanel\n"), "");
}

TEST(MainSceneStartup, TheDollarFromTheEndingIsHandedInAndEchoedFromBefore) {
  GameFixture g;
  g.writeSave(R"({"format":1,"keys":{"Gotgamestart":true,"Gotdollar":true},"scenes":{}})");
  g.start();
  // The echo of Gotdollar2 comes last and shows the value from before this start.
  auto lines = g.log.lines();
  ASSERT_GE(lines.size(), 61u);
  EXPECT_EQ(lines[60], "False");
  std::size_t before = g.log.size();
  EXPECT_EQ(g.run("expect shown dollar_item\nexpect key Gotdollar2\nrestart\n"), "");
  lines = g.log.linesFrom(before);
  ASSERT_GE(lines.size(), 61u);
  EXPECT_EQ(lines[60], "True");
  EXPECT_EQ(g.run("expect shown dollar_item\n"), "");
}

TEST(MainSceneStartup, ResetsEverySceneFlagButGotmenuAndBindsTheSoundsByPosition) {
  GameFixture g;
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  EXPECT_TRUE(gm.gamestart);
  EXPECT_FALSE(gm.fireset);
  EXPECT_FALSE(gm.atepotato);
  // Cloth is bound before Water: the scene lists them in that order.
  ASSERT_NE(gm.Cloth, nullptr);
  EXPECT_EQ(gm.Cloth->name(), "Cloth");
  EXPECT_EQ(gm.Water->name(), "Water");
  EXPECT_EQ(gm.Lever->name(), "Lever");
  EXPECT_EQ(gm.Locked->name(), "Locked");
  for (const char* set : {"cabi", "bed", "sg", "so4"})
    for (int v : gm.wheelValues(set)) EXPECT_EQ(v, 0) << set;
  EXPECT_EQ(gm.wheelValues("bed").size(), 8u);
  EXPECT_EQ(gm.wheelValues("st").size(), 5u);
  EXPECT_EQ(GameManager::SG10, 9);
  EXPECT_EQ(GameManager::SOD6, 5);
}

TEST(MainSceneStartup, ANewStartAfterAKillShowsWhatWasAutoSaved) {
  GameFixture g;
  g.start();
  // The dollar slot shown by hand stands for any marked object the player changed.
  g.host->engine().scene()->find("dollar_item")->setActive(true);
  g.host->frame();
  EXPECT_EQ(g.run("crash\nexpect shown dollar_item\n"), "");
}

}  // namespace
}  // namespace fv::test
