#include <gtest/gtest.h>

#include "app/window_host.h"
#include "game/game_fixture.h"
#include "game/game_manager.h"

namespace fv::test {
namespace {

// The back key taps what a player would: the close button of the topmost open overlay, or
// else the menu button.
TEST(BackKey, ClosesTheTopmostOverlayOrOpensTheMenu) {
  GameFixture g;
  g.writeSave(R"({"format":1,"keys":{"Gotgamestart":true,"Gotopening":true},"scenes":{}})");
  g.start();
  auto& gm = g.behaviour<GameManager>("GameManager");
  Engine& e = g.host->engine();

  GameObject* target = backKeyTarget(e);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->get<Button>()->boundHandlers(),
            std::vector<std::string>{"GameManager.PushsetBtn"});

  gm.hate_item->setActive(true);
  gm.hateBig->setActive(true);
  target = backKeyTarget(e);
  ASSERT_NE(target, nullptr);
  bool insideCloseUp = false;
  for (GameObject* p = target; p; p = p->parent()) insideCloseUp |= p == gm.hateBig;
  EXPECT_TRUE(insideCloseUp) << target->name();

  // Tapped as the window does it, the close-up goes away.
  Vec2 p = centreToCanvas(target->worldPosition());
  e.pointerDown(99, p);
  e.pointerUp(99, p);
  g.host->frame();
  EXPECT_FALSE(gm.hateBig->activeSelf());
}

}  // namespace
}  // namespace fv::test
