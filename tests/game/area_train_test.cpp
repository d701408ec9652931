#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

// A save in which the opening is over and the player stands in one view of the train or the
// bonus room; `extraKeys` and `extraStates` add progress and shown objects.
std::string saveIn(const std::string& view, const std::string& extraKeys = "",
                   const std::string& extraStates = "") {
  return R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true)" + extraKeys +
         R"(},"scenes":{"FROSTVALE":{"Canvas/Views/Room1":false,"Canvas/Views/)" + view +
         R"(":true)" + extraStates + "}}}";
}

// The six dishes of the party table, each as the taps that finish it.
const std::vector<std::string> kDishes = {
    "tap @Pushpotato1\ntap @Pushpotato2\ntap @Pushpotato3\n",
    "tap @Pushbread1\ntap @Pushbread2\n",
    "tap @Pushpasta1\ntap @Pushpasta2\n",
    "tap @Pushpudding1\ntap @Pushpudding2\n",
    "tap @Pushfruit1\ntap @Pushfruit2\n",
    "tap @Pushegg1\ntap @Pushegg2\ntap @Pushegg3\n",
};

TEST(TrainFeast, EachDishIsEatenBiteByBiteWithItsOwnSound) {
  GameFixture g;
  g.writeSave(saveIn("Roomparty"));
  g.start();
  EXPECT_EQ(
      g.run("tap @Pushpotato1\nexpect hidden potato1\nexpect shown potato2\n"
            "tap @Pushpotato2\ntap @Pushpotato3\nexpect hidden potato3\n"
            "expect sounds Bite1 Bite1 Bite1\n"
            "tap @Pushpasta1\ntap @Pushpasta2\nexpect hidden pasta2\nexpect sounds Bite2 Bite2\n"
            "tap @Pushegg1\ntap @Pushegg2\ntap @Pushegg3\nexpect sounds Bite1 Bite1 Bite1\n"
            "tap @Pushfruit1\ntap @Pushpudding1\ntap @Pushbread1\n"
            "expect sounds Bite2 Bite2 Bite1\n"),
      "");
  auto& gm = g.behaviour<GameManager>("GameManager");
  EXPECT_TRUE(gm.atepotato);
  EXPECT_TRUE(gm.atepasta);
  EXPECT_TRUE(gm.ateegg);
  EXPECT_FALSE(gm.atefruit);  // one bite of two
}

TEST(TrainFeast, TheSixthDishFinishedPlaysTheFullClipWhicheverItIs) {
  // Each order leaves a different dish for last.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 0, 5, 1, 3, 4}, {1, 3, 5, 0, 4, 2}};
  for (const auto& order : orders) {
    GameFixture g;
    g.writeSave(saveIn("Roomparty"));
    g.start();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) ASSERT_EQ(g.run(kDishes[order[i]]), "");
    // Five dishes finished: nothing celebrates, however long the player waits.
    EXPECT_EQ(g.run("wait 1\nexpect hidden fullglow\n"), "") << "last dish " << order.back();
    EXPECT_EQ(
        g.run(kDishes[order.back()] + "wait 1.5\nexpect shown fullglow\nexpect shown fullcard\n"),
        "")
        << "last dish " << order.back();
  }
}

TEST(TrainFeast, ARestartForgetsWhatWasEatenBeforeIt) {
  GameFixture g;
  g.writeSave(saveIn("Roomparty"));
  g.start();
  for (int d = 0; d < 5; ++d) ASSERT_EQ(g.run(kDishes[d]), "");
  ASSERT_EQ(g.run("restart\n"), "");
  auto& gm = g.behaviour<GameManager>("GameManager");
  EXPECT_FALSE(gm.atepotato || gm.atebread || gm.atepasta || gm.atepudding || gm.atefruit ||
               gm.ateegg);
  // The table is laid again, and one dish after the restart is one dish, not the sixth.
  EXPECT_EQ(g.run("expect shown potato1\n" + kDishes[5] + "wait 1.5\nexpect hidden fullglow\n"),
            "");
  for (int d = 0; d < 5; ++d) ASSERT_EQ(g.run(kDishes[d]), "");
  EXPECT_EQ(g.run("wait 1.5\nexpect shown fullglow\n"), "");
}

TEST(TrainPlacements, NothingHappensUntilItsItemIsSelectedOrItsKeyExists) {
  struct Case {
    const char* view;
    const char* handler;
    const char* unchanged;  // what a refused press must leave shown
  };
  const std::vector<Case> cases = {
      {"Roomtrainent", "Pushsetticket", "traindoorshut"},
      {"Roomcocoa", "Pushsetmar", "setmar"},
      {"Roomtrainpanel", "Pushtrainpanel", "trainpanel"},
      {"Roomlever", "Pushsetlever", "setlever"},
  };
  for (const Case& c : cases) {
    GameFixture g;
    // The items are held but none is selected, and the cocoa lock is still shut.
    g.writeSave(saveIn(c.view, "",
                       R"(,"Canvas/InventoryBar/tickettoggle/ticket_item":true,)"
                       R"("Canvas/InventoryBar/martoggle/mar_item":true,)"
                       R"("Canvas/InventoryBar/levertoggle/lever_item":true)"));
    g.start();
    EXPECT_EQ(g.run(std::string("tap @") + c.handler + "\nwait 1\nexpect shown " + c.unchanged +
                    "\nexpect sounds\n"),
              "")
        << c.handler;
  }
}

TEST(TrainPlacements, EachItemDoesItsPartOfTheChain) {
  struct Case {
    const char* view;
    const char* item;  // the inventory object, selected with its select handler
    const char* select;
    const char* handler;
    const char* after;  // expects once the press (and its clip) is over
  };
  const std::vector<Case> cases = {
      {"Roomtrainent", "tickettoggle/ticket_item", "Ticketitem", "Pushsetticket",
       "expect sounds Click\nexpect hidden ticket_item\nexpect key Gotuseticket\n"
       "expect hidden traindoorshut\nexpect shown setticket\ntap @Pushtotraininside\n"
       "expect shown Roomtrain1\n"},
      {"Roomcocoa", "martoggle/mar_item", "Maritem", "Pushsetmar",
       "expect sounds\nexpect hidden mar_item\nexpect hidden setmar\nexpect key Gotcocoa\n"
       "expect shown cocofog\nexpect shown cocodigits\nexpect shown cocomelt\n"},
      {"Roomlever", "levertoggle/lever_item", "Leveritem", "Pushsetlever",
       "expect sounds Acc\nexpect hidden lever_item\nexpect hidden setlever\n"
       "expect shown leveron\nexpect key Gotsetlever\ntap @Pushtotrain4\nexpect shown "
       "lever1mini\n"},
  };
  for (const Case& c : cases) {
    GameFixture g;
    g.writeSave(saveIn(c.view, "", std::string(R"(,"Canvas/InventoryBar/)") + c.item + "\":true"));
    g.start();
    EXPECT_EQ(g.run(std::string("wait 1\ntap @") + c.select + "\nexpect sounds\ntap @" + c.handler +
                    "\nwait 3\n" + c.after),
              "")
        << c.handler;
  }
}

TEST(TrainPlacements, TheOpenedCocoaTinLetsThePanelCoverOff) {
  GameFixture g;
  g.writeSave(saveIn("Roomtrainpanel", R"(,"Gotcocoalock":true)"));
  g.start();
  EXPECT_EQ(g.run("tap @Pushtrainpanel\nexpect hidden trainpanel\nexpect shown sofaclue\n"
                  "expect sounds Acc\n"),
            "");
}

TEST(TrainLocks, TheCocoaAndSofaLocksOpenOnTheirCluesAndTheSofaStaysOpen) {
  GameFixture g;
  g.writeSave(saveIn("Roomred"));
  g.start();
  // The cushions show 5, 2, 6 and 3 pips behind the panel: 4, 1, 5 and 2 turns from one pip.
  std::string turns;
  for (auto [handler, n] :
       {std::pair{"Pushso1", 4}, {"Pushso2", 1}, {"Pushso3", 5}, {"Pushso4", 2}})
    for (int i = 0; i < n; ++i) turns += std::string("tap @") + handler + "\n";
  EXPECT_EQ(g.run(turns + "expect key Gotsofalock\nwait 1\nexpect hidden sofalock_wheels\n"
                          "expect shown lever\ntap @Pushgetlever\nexpect hidden lever\n"
                          "expect hidden getlever\nexpect shown lever_item\n"),
            "");
  // Nothing of the open sofa can be turned back to play its reveal again.
  EXPECT_NE(g.run("tap @Pushso1\n"), "");
  EXPECT_EQ(g.run("restart\nexpect hidden sofalock_wheels\nexpect hidden getlever\n"), "");

  GameFixture c;
  c.writeSave(saveIn("Roomcocoa", R"(,"Gotcocoa":true)"));
  c.start();
  EXPECT_EQ(c.run("tap @Pushcocoalock\ntap @Pushco1\ntap @Pushco1\ntap @Pushco3\ntap @Pushco3\n"
                  "tap @Pushco3\ntap @Pushco3\ntap @Pushco3\ntap @Pushco3\ntap @Pushco3\n"
                  "expect key Gotcocoalock\nexpect shown unlock12\nexpect hidden cocoalock\n"),
            "");
}

TEST(TrainFinale, PullingTheLeverLightsTheCarAndShowsTheLastDoorsHotspot) {
  GameFixture g;
  g.writeSave(
      saveIn("Roomlever", R"(,"Gotsetlever":true)",
             R"(,"Canvas/Views/Roomlever/setlever":false,"Canvas/Views/Roomlever/leveron":true,)"
             R"("Canvas/Views/Roomtrain4/Pushtolever_from_Roomtrain4/lever1mini":true)"));
  g.start();
  EXPECT_EQ(g.run("tap @Pushlever1\nexpect sounds Lever\nexpect key Gotpeace\n"
                  "expect shown lever2\nexpect hidden leveron\nexpect shown RoomAnim\n"
                  "wait 2.9\nexpect shown RoomAnim\nwait 0.2\nexpect hidden RoomAnim\n"
                  "tap @Pushtotrain4\nexpect shown peace\nexpect hidden darkbg\n"
                  "expect hidden lever1mini\nexpect shown lever2mini\n"
                  "tap @Pushopenpeacedoor\nexpect sounds Slide\nexpect key Gotpeacedoor\n"
                  "expect hidden doorl\nexpect hidden doorr\nexpect shown peacedooropn\n"),
            "");
  // A kill right after the pull finds the car as it was left, without the flash.
  EXPECT_EQ(g.run("wait 0.1\ncrash\nexpect shown Roomtrain4\nexpect shown peacedooropn\n"
                  "expect hidden RoomAnim\nexpect shown peace\n"),
            "");
}

// The game's content with a bare ending scene of its own, so that what the last door does in the
// main scene is seen whatever the ending shows.
std::filesystem::path contentWithBareEnding(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(FV_SOURCE_DIR) / "content";
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const auto& e : fs::directory_iterator(real))
    if (e.path().filename() != "scenes")
      fs::create_directory_symlink(e.path(), dir / e.path().filename());
  for (const auto& e : fs::directory_iterator(real / "scenes"))
    if (e.path().filename() != "CLEAR.json")
      fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
  std::ofstream(dir / "scenes" / "CLEAR.json") << R"({"objects":[{"name":"Ending"}]})";
  return dir;
}

TEST(TrainFinale, TheLastDoorSavesTheTrainBeforeTheEndingTakesOver) {
  GameFixture g;
  g.writeSave(
      saveIn("Roomtrain4", R"(,"Gotpeacedoor":true)",
             R"(,"Canvas/Views/Roomtrain4/peacedooropn":true,)"
             R"("Canvas/Views/Roomtrain4/doorl":false,"Canvas/Views/Roomtrain4/doorr":false)"));
  g.paths.content = contentWithBareEnding(g.saveDir.string() + "_content");
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  // Something the player changed a moment ago, not yet recorded by any frame.
  gm.Roomtrain3->setActive(true);
  gm.info().handler("Pushpeacedoor")->call(gm);
  // Within the press the main scene is still running and its state is on disk.
  EXPECT_EQ(g.host->engine().sceneName(), "FROSTVALE");
  auto save = nlohmann::json::parse(std::ifstream(g.saveDir / "SaveFile.sav"));
  const auto& states = save["scenes"]["FROSTVALE"];
  EXPECT_EQ(states["Canvas/Views/Roomtrain3"], true);
  EXPECT_EQ(states["Canvas/Views/Roomtrain4/peacedooropn"], true);
  g.host->frame();
  EXPECT_EQ(g.host->engine().sceneName(), "CLEAR");
  std::filesystem::remove_all(g.saveDir.string() + "_content");
}

TEST(TrainBonus, TheDollarInTheBoothLeadsToTheBonusRoomThreeSecondsLater) {
  GameFixture g;
  g.writeSave(saveIn("Roomphotoinside", R"(,"Gotdollar":true)"));
  g.start();
  // Not selected: nothing at all.
  EXPECT_EQ(g.run("tap @Pushsetdollar\nwait 3.5\nexpect shown dollar_item\n"
                  "expect shown Roomphotoinside\nexpect hidden photoflash\nexpect sounds\n"),
            "");
  EXPECT_EQ(g.run("tap @Dollaritem\nexpect hidden dollarBig\ntap @Pushsetdollar\nexpect hidden "
                  "dollar_item\n"
                  "expect shown photoflash\n"
                  // The flash holds the player in the booth until the move.
                  "tap 360 940\nwait 2.8\nexpect shown Roomphotoinside\n"
                  "expect hidden Roombonus\nwait 0.3\nexpect shown Roombonus\n"
                  "expect hidden Roomphotoinside\nexpect hidden Roomphotobooth\n"),
            "");
}

}  // namespace
}  // namespace fv::test
