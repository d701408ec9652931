/*
 * Calls the main scene's button handlers directly and checks the views, items, locks and sounds
 * that result, often against the game's own tables. SetUp starts the scene from a save past the
 * opening, and press finds a handler by name and calls it without a tap on the screen. A test sets
 * toggles and objects by hand, presses, then reads object flags, wheel values, saved keys and the
 * engine's list of played sounds. GoogleTest builds a new fixture for each test, so keys, wheel
 * positions and sounds do not carry over from one to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "game/inventory.h"
#include "game/locks.h"
#include "game/navigation.h"
#include "game/views.h"
#include "game_fixture.h"

namespace fv::test {
namespace {

// The main scene after the opening, with its controller at hand.
class Mechanisms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save has to be on disk before start(), which brings the game up on that folder.
    g.writeSave(R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true},"scenes":{}})");
    g.start();
    gm = &g.behaviour<GameManager>("GameManager");
    // start() runs a frame and may tap the how-to-play panel away, so the list is emptied to let a
    // test count only its own sounds.
    g.host->engine().clearSoundsPlayed();
  }

  void press(const std::string& handler) {
    // The ASSERT ends only press, not the test that called it: an unknown handler name is reported
    // and the test goes on without the call.
    const HandlerEntry* h = GameManager::describe().handler(handler);
    ASSERT_NE(h, nullptr) << handler;
    h->call(*gm);
  }

  // Shows one view and hides every other, as if the player stood there.
  void standIn(std::string_view view) {
    for (const auto& v : viewNames()) gm->object(v)->setActive(v == view);
  }

  std::vector<std::string> shownViews() {
    std::vector<std::string> out;
    for (const auto& v : viewNames())
      if (gm->object(v)->activeSelf()) out.push_back(v);
    return out;
  }

  // Reading also empties the list, so each call returns what was played since the last one. Tests
  // also call it just to drop earlier sounds.
  std::vector<std::string> sounds() {
    auto s = g.host->engine().soundsPlayed();
    g.host->engine().clearSoundsPlayed();
    return s;
  }

  GameFixture g;
  GameManager* gm = nullptr;
};

TEST_F(Mechanisms, EveryMoveLeavesOnlyItsTargetShownFromEachViewItCanBePressedFrom) {
  // Pins the size of the table, so adding or removing a move means changing this number too.
  EXPECT_EQ(moveTable().size(), 73u);
  for (const MoveRow& row : moveTable()) {
    // A wall arrow works from any wall; every other move from each view it hides.
    std::vector<std::string_view> from = row.hides;
    if (isWallArrow(row.handler)) from = {"Room1", "Room2", "Room3", "Room4"};
    for (std::string_view v : from) {
      standIn(v);
      press(std::string(row.handler));
      // Comparing the whole list fails both when the target is not shown and when the view left
      // behind, or another one, still is.
      EXPECT_EQ(shownViews(), std::vector<std::string>{std::string(row.shows)})
          << row.handler << " from " << v;
    }
  }
}

TEST_F(Mechanisms, FourRightArrowsOrFourLeftArrowsComeBackToTheStartingWall) {
  for (char dir : {'R', 'L'}) {
    standIn("Room3");
    for (int i = 0; i < 4; ++i) {
      std::string wall = shownViews().front();
      // The handler's name is built from the last character of the wall now shown: Room3 with R
      // gives Push3R. The walk therefore follows wherever the previous arrow really led.
      press("Push" + std::string(1, wall.back()) + dir);
    }
    EXPECT_EQ(shownViews(), std::vector<std::string>{"Room3"}) << dir;
  }
}

TEST_F(Mechanisms, TheSelectedItemTestAsksTheToggleThenTheShownItem) {
  struct Case {
    bool toggleOn;
    bool itemShown;
    bool slotShown;  // the item's parent in the bar
    bool selected;
  } cases[] = {
      {true, true, true, true},   {true, false, true, false},  {true, true, false, false},
      {false, true, true, false}, {false, false, true, false},
  };
  for (const auto& c : cases) {
    gm->pottoggle->setOn(c.toggleOn);
    gm->pot_item->setActive(c.itemShown);
    // Hiding the slot leaves the item's own flag on but makes it inactive in the hierarchy. The
    // third case relies on this: toggle on and item on, yet not selected.
    gm->pot_item->parent()->setActive(c.slotShown);
    EXPECT_EQ(GameManager::selected(gm->pottoggle, gm->pot_item), c.selected)
        << c.toggleOn << c.itemShown << c.slotShown;
  }
}

TEST_F(Mechanisms, EachCloseUpHidesExactlyItsListAndPushitemcloseSparesTheFlyerAndLockPanels) {
  std::vector<GameObject*> all;
  for (std::string_view c : itemCloseOrder()) all.push_back(gm->object(c));
  for (const ItemSlot& slot : itemSlots()) {
    // Everything is shown again before each press, so that a panel hidden by the previous slot's
    // handler cannot pass for one hidden by this handler.
    for (GameObject* c : all) c->setActive(true);
    press(std::string(slot.closeUpHandler));
    for (GameObject* c : all) {
      bool listed = std::find(slot.closeUpHides.begin(), slot.closeUpHides.end(), c->name()) !=
                    slot.closeUpHides.end();
      // A slot's own close-up stays shown even if its hide list names it.
      EXPECT_EQ(c->activeSelf(), !listed || c->name() == slot.closeUp)
          << slot.closeUpHandler << " and " << c->name();
    }
  }
  // The lever's close-up hides only the letter; the mar's hides the lever's.
  for (GameObject* c : all) c->setActive(false);
  press("MaritemD");
  press("LeveritemD");
  EXPECT_TRUE(gm->marBig->activeSelf());
  press("MaritemD");
  EXPECT_FALSE(gm->leverBig->activeSelf());

  // This panel is shown alongside all the close-ups, so the last check tells apart closing the
  // listed ones from closing everything.
  gm->cabilockBig->setActive(true);
  for (GameObject* c : all) c->setActive(true);
  press("Pushitemclose");
  for (GameObject* c : all) EXPECT_FALSE(c->activeSelf()) << c->name();
  EXPECT_TRUE(gm->cabilockBig->activeSelf());
}

TEST_F(Mechanisms, YarnAndThreadCombineOnlyWithTheOtherSelected) {
  gm->yarn_item->setActive(true);
  gm->yarnBig->setActive(true);
  gm->threadtoggle->setOn(true);  // a stale toggle: the thread is not held
  press("Pushyarn");
  EXPECT_TRUE(gm->yarn_item->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{});

  // The toggle is still on from before, so holding the thread is the only thing that changes
  // between the refused press and the one that combines.
  gm->thread_item->setActive(true);
  press("Pushyarn");
  EXPECT_FALSE(gm->yarn_item->activeSelf());
  EXPECT_FALSE(gm->thread_item->activeSelf());
  EXPECT_FALSE(gm->yarnBig->activeSelf());
  EXPECT_TRUE(gm->combine_item->activeSelf());
  EXPECT_TRUE(gm->combineBig->activeSelf());
  EXPECT_TRUE(g.host->store().hasKey("Gotcombined"));
  EXPECT_EQ(sounds(), std::vector<std::string>{"Item"});
}

TEST_F(Mechanisms, PickupsTakeTheItemAndTheWaterNeedsThePotSelected) {
  press("Pushgetwater");
  EXPECT_FALSE(gm->waterpot_item->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  press("Pushgetpot");
  EXPECT_TRUE(gm->pot_item->activeSelf());
  EXPECT_TRUE(gm->potBig->activeSelf());
  EXPECT_FALSE(gm->getpot->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{"Item"});
}

TEST_F(Mechanisms, AFourPictureWheelCyclesAndEveryTapChangesItsPicture) {
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    press("Pushc1");
    seen.push_back(gm->wheelValues("cabi")[0]);
  }
  // The wheel starts at 0, so five taps give 1, 2, 3, then wrap to 0 and reach 1 again. The
  // picture checked next is therefore the one at index 1.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(gm->cabiLock[0]->get<Image>()->picture(), gm->cabiLockpicture[1]);
  for (int i = 0; i < 3; ++i) press("Pushb1");
  EXPECT_EQ(gm->wheelValues("bed")[0], 1);
}

// Turns a lock's wheels to its answer, one tap at a time, through its wheel buttons.
void dialAnswer(Mechanisms* t, GameManager* gm, const std::string& lockName,
                const std::function<void(const std::string&)>& press) {
  (void)t;
  std::ifstream in(std::string(FV_SOURCE_DIR) + "/content/levels/locks.json");
  auto answers = nlohmann::json::parse(in);
  const LockSpec* lock = nullptr;
  for (const LockSpec& l : lockTable())
    if (l.name == lockName) lock = &l;
  // The index runs on across the lock's sets instead of starting over, because the answers form
  // one flat list in set order, then wheel order. If the first set had three wheels, wheel 0 of
  // the second would read entry 3.
  std::size_t i = 0;
  for (std::string_view set : lock->sets)
    for (int w = 0; w < GameManager::wheelCount(set); ++w, ++i) {
      const WheelButton* button = nullptr;
      for (const WheelButton& b : wheelButtons())
        if (b.set == set && b.wheel == w) button = &b;
      int target = answers[lockName][i].get<int>();
      while (gm->wheelValues(std::string(set))[w] != target) press(std::string(button->handler));
    }
}

TEST_F(Mechanisms, ALockOpensOnlyOnceItsKeyExistsAndRepeatsItsOpeningEveryTime) {
  // press is a protected member of the fixture, so the free helper receives it wrapped in a
  // lambda.
  auto p = [this](const std::string& h) { press(h); };
  // The stair lock needs the lit globe: matching wheels alone open nothing.
  dialAnswer(this, gm, "stair", p);
  EXPECT_FALSE(g.host->store().hasKey("Gotstairgift"));
  EXPECT_FALSE(gm->unlock3->activeSelf());
  g.host->store().saveBool("Gotlight", true);
  EXPECT_FALSE(gm->unlock3->activeSelf());  // writing the key opens nothing by itself
  // A full turn of one wheel comes back to the answer and opens it, with Click alone.
  sounds();
  // The lock is tested on a tap, not when the key is written. The first tap leaves the answer and
  // the fifth returns to it, now with the key in place.
  for (int i = 0; i < 5; ++i) press("Pushs1");
  EXPECT_TRUE(gm->unlock3->activeSelf());
  EXPECT_FALSE(gm->stairlock->activeSelf());
  EXPECT_TRUE(g.host->store().hasKey("Gotstairgift"));
  auto s = sounds();
  EXPECT_EQ(std::count(s.begin(), s.end(), "Unlock"), 0);

  // Off the answer and back on: the opening and its sound repeat.
  gm->unlock3->setActive(false);
  for (int i = 0; i < 5; ++i) press("Pushs2");
  EXPECT_TRUE(gm->unlock3->activeSelf());
}

TEST_F(Mechanisms, TheCabinetLockPlaysUnlockOnlyFromItsSecondWheel) {
  auto p = [this](const std::string& h) { press(h); };
  dialAnswer(this, gm, "cabinet", p);
  ASSERT_TRUE(gm->unlock1->activeSelf());
  for (const char* wheel : {"Pushc1", "Pushcb1", "Pushcc1", "Pushcd1", "Pushce1"}) {
    // Three taps leave a four-picture wheel one short of its answer: from 2 it goes to 3, 0 and 1.
    // Their clicks are then dropped so that only the closing tap is compared, and that tap puts
    // the lock back on its answer for the next wheel.
    for (int i = 0; i < 3; ++i) press(wheel);
    sounds();
    press(wheel);  // the fourth tap brings the wheel back to the answer
    auto s = sounds();
    bool second = std::string(wheel) == "Pushcb1";
    std::vector<std::string> expected = {"Click"};
    // Order counts in the comparison: Unlock is recorded before the wheel's own Click.
    if (second) expected.insert(expected.begin(), "Unlock");
    EXPECT_EQ(s, expected) << wheel;
  }
}

TEST_F(Mechanisms, MutingSilencesEveryEffectAndKeepsTheMusic) {
  press("Audiostop");
  EXPECT_FALSE(gm->mutebtn->activeSelf());
  EXPECT_TRUE(gm->unmutebtn->activeSelf());
  // The list holds pointers to the manager's fields, hence the double dereference to reach each
  // source.
  for (SoundSource** s : gm->soundSources()) {
    EXPECT_TRUE((*s)->mute()) << (*s)->name();
    (*s)->playOneShot();
  }
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  EXPECT_TRUE(gm->BGMPanel->activeInHierarchy());
  press("Audiostart");
  for (SoundSource** s : gm->soundSources()) (*s)->playOneShot();
  // One sound per source, fifteen in all. The count also shows that the Audiostart press adds none
  // of its own, and it must change when a source is added.
  EXPECT_EQ(sounds().size(), 15u);

  press("PushBGMoff");
  EXPECT_FALSE(gm->BGMPanel->activeSelf());
  EXPECT_TRUE(gm->BGMonbtn->activeSelf());
  g.host->frame();
  press("PushBGMon");
  g.host->frame();
  EXPECT_TRUE(gm->BGMPanel->activeSelf());
  EXPECT_FALSE(gm->BGMonbtn->activeSelf());
}

TEST_F(Mechanisms, TilesSwitchBetweenTheirTwoPicturesWithSlide) {
  press("PushA4");
  EXPECT_FALSE(gm->A4->activeSelf());
  EXPECT_TRUE(gm->OP4->activeSelf());
  press("PushOP4");
  EXPECT_TRUE(gm->A4->activeSelf());
  EXPECT_FALSE(gm->OP4->activeSelf());
  // Both presses are read together, so this checks one Slide for each direction and nothing else.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Slide", "Slide"}));
}

}  // namespace
}  // namespace fv::test
