/*
 * Plays the bedroom and sofa puzzles through the real game scene: pillows, nutcracker, door and
 * lock, greeting card, gift, socks and card gift. Each test writes a save for one view, starts the
 * game through startPlaying and runs scripts that return an empty string on success. Several tests
 * also restart the game or touch the manager and store directly, to tell what is saved from what
 * lives in memory. Names that begin with @ in a tap pick a button by its handler, not by its
 * object.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_manager.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

// A save that puts the player in one view with the given keys and shown objects: `keys` and
// `objects` are JSON members ("\"Gotx\":true", "\"Canvas/...\":true").
std::string saveIn(const std::string& view, const std::string& keys = "",
                   const std::string& objects = "") {
  // Hides the usual first view while showing the chosen one, so that a single view is up.
  std::string scene = "\"Canvas/Views/Room1\":false,\"Canvas/Views/" + view + "\":true";
  if (!objects.empty()) scene += "," + objects;
  // The two fixed keys come first and the comma is added only for a non-empty argument, so callers
  // pass bare members.
  return R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true)" +
         (keys.empty() ? "" : "," + keys) + R"(},"scenes":{"FROSTVALE":{)" + scene + "}}}";
}

// Starts the game and puts away the help board if the start-up shows it.
void startPlaying(GameFixture& g) {
  // ASSERT leaves just this helper when it fails, and needs it to return void; the calling test
  // goes on with the failure recorded.
  g.start();
  if (g.host->engine().scene()->find("howto")->activeInHierarchy()) {
    ASSERT_EQ(g.run("tap @Pushhowto\n"), "");
  }
}

std::string held(const std::string& toggle, const std::string& item) {
  return "\"Canvas/InventoryBar/" + toggle + "/" + item + "\":true";
}

TEST(SofaPillows, EachPressMovesThePillowAsideOrBackAndTheFlagsRestartFalse) {
  struct Case {
    const char* handler;
    const char* pillow;
    bool GameManager::*flag;
    Vec2 resting;
    Vec2 moved;
  };
  // Positions are local to the pillow's parent and are compared exactly.
  const Case cases[] = {
      {"Pushpillow1", "pillow1", &GameManager::pillowset1, {-85, 397}, {-163, 115}},
      {"Pushpillow2", "pillow2", &GameManager::pillowset2, {96, 438}, {163, 143.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pillow);
    GameFixture g;
    g.writeSave(saveIn("Roomsofa"));
    startPlaying(g);
    // Looks the pillow up on each call, so it still works after the restart below, when an object
    // pointer taken earlier might not.
    auto position = [&] { return g.host->engine().scene()->find(c.pillow)->localPosition(); };
    auto& gm = g.behaviour<GameManager>("GameManager");
    EXPECT_EQ(position(), c.resting);
    const std::string press = std::string("tap @") + c.handler + "\nexpect sounds Cloth\n";
    ASSERT_EQ(g.run(press), "");
    EXPECT_EQ(position(), c.moved);
    EXPECT_TRUE(gm.*c.flag);
    // The second press has to return the pillow to its exact resting place, with the same sound as
    // the first.
    ASSERT_EQ(g.run(press), "");
    EXPECT_EQ(position(), c.resting);
    EXPECT_FALSE(gm.*c.flag);
    // Left aside when the game restarts: the flag starts false again and the pillow is back
    // where it rests, so the first press still moves it aside.
    ASSERT_EQ(g.run(press + "restart\n"), "");
    // The restart may bring the help board up again, and it has to be put away before the next
    // press.
    if (g.host->engine().scene()->find("howto")->activeInHierarchy()) {
      ASSERT_EQ(g.run("tap @Pushhowto\n"), "");
    }
    // Fetched again after the restart, so that the flag is read from the current manager.
    auto& again = g.behaviour<GameManager>("GameManager");
    EXPECT_FALSE(again.*c.flag);
    EXPECT_EQ(position(), c.resting);
    ASSERT_EQ(g.run(press), "");
    EXPECT_EQ(position(), c.moved);
  }
}

TEST(Nutcracker, TakesOnlyTheSelectedManAndThenRaisesItsFlag) {
  // Both items are held in each case, so what decides the result is the selection and not what the
  // player owns.
  const std::string items = held("mantoggle", "man_item") + "," + held("gifttoggle", "gift_item");
  struct Case {
    const char* what;
    const char* select;
    bool sets;
  };
  const Case cases[] = {
      {"nothing selected", "", false},
      {"the gift selected", "tap @Giftitem\ntap @Pushitemclose\n", false},
      {"the man selected", "tap @Manitem\ntap @Pushitemclose\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture g;
    g.writeSave(saveIn("Roomnutbig", "", items));
    startPlaying(g);
    // The first sound check shows that selecting is silent and leaves the next one to cover the
    // press on setnut alone.
    const std::string press = std::string(c.select) + "expect sounds\ntap setnut\n";
    if (c.sets) {
      // The arm changes at once and nutman is checked after 1.5 s. The checks are repeated after
      // the restart because the result must come back from the save.
      EXPECT_EQ(
          g.run(press + "expect sounds Click\nexpect key Gotarm\nexpect hidden man_item\n"
                        "expect hidden setnut\nexpect hidden armbig\nexpect shown armbig2\n"
                        "wait 1.5\nexpect shown nutman\nrestart\nexpect shown armbig2\n"
                        "expect shown nutman\nexpect hidden setnut\nexpect hidden man_item\n"),
          "");
    } else {
      // Waits as long as the successful case, so a nutman that wrongly appeared late would be
      // noticed.
      EXPECT_EQ(g.run(press + "expect sounds\nexpect nokey Gotarm\nexpect shown man_item\n"
                              "expect shown setnut\nexpect shown armbig\nexpect hidden armbig2\n"
                              "wait 1.5\nexpect hidden nutman\n"),
                "");
    }
  }
}

TEST(BedroomDoor, OpensOnlyOnceTheBedLockIsOpen) {
  struct Case {
    const char* keys;
    bool opens;
  };
  // The same press is tried with and without the key. Only the unlocked door gives way to
  // tobedroom, which then leads on to Roombed.
  for (const Case& c : {Case{"", false}, Case{R"("Gotbedlock":true)", true}}) {
    SCOPED_TRACE(c.opens ? "after the lock" : "before the lock");
    GameFixture g;
    g.writeSave(saveIn("Roombeddoor", c.keys));
    startPlaying(g);
    const std::string press = "tap @Pushbeddoor\n";
    if (c.opens)
      EXPECT_EQ(g.run(press + "expect sounds Door\nexpect hidden beddoor\nexpect shown tobedroom\n"
                              "tap @Pushtobedroom\nexpect shown Roombed\n"),
                "");
    else
      EXPECT_EQ(g.run(press + "expect sounds\nexpect shown beddoor\nexpect hidden tobedroom\n"),
                "");
  }
}

TEST(BedroomDoor, TheLockOpensOnItsAnswerOnlyAfterTheManIsSet) {
  GameFixture g;
  g.writeSave(saveIn("Roombeddoor"));
  startPlaying(g);
  // Sun, moon, moon, sun, moon, sun, sun, moon: the moons are the wheels turned once.
  const std::string answer = "tap @Pushb2\ntap @Pushb3\ntap @Pushb5\ntap @Pushb8\n";
  // The wheels already show the right answer here, but without Gotarm the lock must stay shut.
  ASSERT_EQ(
      g.run("tap @Pushbedlock\n" + answer + "expect nokey Gotbedlock\nexpect shown bedlock\n"), "");
  // Sets the key straight in the store, standing in for playing the nutcracker puzzle.
  g.host->engine().store().saveBool("Gotarm", true);
  // The answer is checked when a wheel is turned, so setting the key alone opens nothing. Turning
  // the eighth wheel twice brings it back to the same face and triggers a new check, which now
  // succeeds.
  EXPECT_EQ(g.run("tap @Pushb8\ntap @Pushb8\nexpect key Gotbedlock\nexpect hidden bedlock\n"
                  "expect shown unlock6\ntap @Pushbedlockclose\ntap @Pushbeddoor\n"
                  "expect shown tobedroom\n"),
            "");
}

TEST(GreetingCard, TheMemoStaysOnTheSecondFaceWhichOtherwiseTurnsBack) {
  GameFixture g;
  // Both items are held from the start, since the memo has to be selected while the card's
  // close-up is open.
  g.writeSave(
      saveIn("Roomsheet", "",
             held("greetingtoggle", "greeting_item") + "," + held("memotoggle", "memo_item")));
  startPlaying(g);
  ASSERT_EQ(g.run("tap @GreetingitemD\ntap @Pushgreeting1\nexpect shown greeting2\n"
                  "expect hidden greeting1\nexpect sounds\n"),
            "");
  // The memo is selected in the bar while the card stays open.
  g.behaviour<GameManager>("GameManager").memotoggle->setOn(true);
  // With the memo selected the card takes it and keeps its face.
  EXPECT_EQ(g.run("tap @Pushgreeting2\nexpect shown memo1\nexpect hidden memo_item\n"
                  "expect key Gotwholememo\nexpect shown greeting2\nexpect hidden greeting1\n"
                  "expect sounds\n"),
            "");
  // The memo has left the bar: the next press turns the card back, and the memo is still on it.
  EXPECT_EQ(g.run("tap @Pushgreeting2\nexpect hidden greeting2\nexpect shown greeting1\n"
                  "expect sounds\ntap @Pushgreeting1\nexpect shown memo1\n"),
            "");
}

// The same presses without the memo: the second one turns the card back, and neither memo1 nor the
// key may appear.
TEST(GreetingCard, WithoutTheMemoTheSecondFaceTurnsBackAndWritesNothing) {
  GameFixture g;
  g.writeSave(saveIn("Roomsheet", "", held("greetingtoggle", "greeting_item")));
  startPlaying(g);
  EXPECT_EQ(g.run("tap @GreetingitemD\ntap @Pushgreeting1\ntap @Pushgreeting2\n"
                  "expect shown greeting1\nexpect hidden greeting2\nexpect hidden memo1\n"
                  "expect nokey Gotwholememo\nexpect sounds\n"),
            "");
}

TEST(GiftAndSocks, GiveUpWhatTheyHoldOnceAndCloseTheirCloseUps) {
  struct Case {
    const char* what;
    const char* toggle;
    const char* item;
    const char* openCloseUp;
    const char* press;
    const char* expect;
  };
  // In both cases the item is swapped for the one inside it: the old close-up and bar item go, the
  // new ones appear and the key is set, with a single Item sound.
  const Case cases[] = {
      {"gift", "gifttoggle", "gift_item", "tap @GiftitemD\n", "tap @Pushgift2\n",
       "expect hidden giftBig\nexpect hidden gift_item\nexpect shown manBig\n"
       "expect shown man_item\nexpect key Gotman\nexpect sounds Item\n"},
      {"socks", "socktoggle", "socks_item", "tap @SocksitemD\n", "tap @Pushsocks2\n",
       "expect hidden socksBig\nexpect hidden socks_item\nexpect shown yarnBig\n"
       "expect shown yarn_item\nexpect key Gotyarn\nexpect sounds Item\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture g;
    g.writeSave(saveIn("Roomsofa", "", held(c.toggle, c.item)));
    startPlaying(g);
    // The expected sounds cover opening the close-up too, so that tap must be silent.
    ASSERT_EQ(g.run(std::string(c.openCloseUp) + c.press + c.expect), "");
    // Its button went with the close-up, which cannot open again without the item.
    EXPECT_NE(g.run(c.press), "");
  }
}

TEST(CardGift, OpensOnlyAfterTheCardLockAndShowsTheCard) {
  for (bool unlocked : {false, true}) {
    SCOPED_TRACE(unlocked ? "after the lock" : "before the lock");
    GameFixture g;
    // The unlocked save also hides cardlock, because keys and object states are stored separately
    // and both have to describe an opened lock.
    g.writeSave(saveIn("Roomsheet", unlocked ? R"("Gotcardgift":true)" : "",
                       unlocked ? R"("Canvas/Views/Roomsheet/cardlock":false)" : ""));
    startPlaying(g);
    // The same press is used in both runs. Before the lock is open it must be silent and leave
    // getcard hidden; afterwards it uncovers the card, which can then be taken.
    const std::string press = "tap @Pushcardgift1\n";
    if (unlocked)
      EXPECT_EQ(
          g.run(press + "expect sounds Click\nexpect hidden cardgift1\nexpect shown cardgift2\n"
                        "tap @Pushgetcard\nexpect key Gotgreeting\nexpect shown greeting_item\n"),
          "");
    else
      EXPECT_EQ(g.run(press + "expect sounds\nexpect shown cardgift1\nexpect hidden getcard\n"),
                "");
  }
}

}  // namespace
}  // namespace fv::test
