#include <gtest/gtest.h>

#include "engine/components.h"
#include "ui/ui_scene.h"

namespace fv::uitest {
namespace {

// A sled at (0, 1) and a star at (-2, -3) world units, both draggable.
const char* const kObjects = R"([
  {"name": "Sled", "pos": [0, 100], "size": [100, 100], "body2d": {},
   "behaviours": [{"type": "Objectmove"}]},
  {"name": "Star", "pos": [-200, -300], "size": [50, 50], "body2d": {},
   "behaviours": [{"type": "Objectmove"}]}
])";

class ObjectmoveTest : public UiSceneTest {
 protected:
  void SetUp() override { ASSERT_TRUE(load(kObjects)); }

  void expectAt(const char* name, Vec2 expected) {
    const Vec2 at = world(name);
    EXPECT_NEAR(at.x, expected.x, 1e-4) << name;
    EXPECT_NEAR(at.y, expected.y, 1e-4) << name;
  }
};

TEST_F(ObjectmoveTest, TheObjectKeepsItsOffsetFromTheFinger) {
  // One unit to the right of the sled, then two units up.
  engine_->pointerDown(1, screenAt({1, 1}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", {0, 1});
  // The move is applied at the next physics step, at the start of the next frame.
  engine_->pointerMove(1, screenAt({1, 3}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", {0, 3});
  // No hit test: the star follows the same finger by its own offset.
  expectAt("Star", {-2, -1});

  engine_->pointerMove(1, screenAt({1.5f, 2.5f}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", {0.5f, 2.5f});
}

TEST_F(ObjectmoveTest, LiftingTheFingerStopsTheBodyDead) {
  Body2D& body = *object("Sled").get<Body2D>();
  engine_->pointerDown(1, screenAt({1, 1}));
  engine_->frame();
  engine_->pointerMove(1, screenAt({1, 3}));
  engine_->frame();
  // Something set the body moving while the finger is still down.
  engine_->frame();
  body.setVelocity({3, 0});
  engine_->frame();
  ASSERT_GT(world("Sled").x, 0.0f);

  engine_->pointerUp(1, screenAt({1, 3}));
  engine_->frame();
  const Vec2 stopped = world("Sled");
  EXPECT_EQ(body.velocity(), (Vec2{0, 0}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", stopped);
}

TEST_F(ObjectmoveTest, ASecondFingerIsIgnored) {
  engine_->pointerDown(1, screenAt({1, 1}));
  engine_->frame();
  engine_->pointerDown(2, screenAt({-3, -5}));
  engine_->frame();
  engine_->pointerMove(2, screenAt({-3, 0}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", {0, 1});

  engine_->pointerMove(1, screenAt({1, 2}));
  engine_->pointerMove(2, screenAt({3, 0}));
  engine_->frame();
  engine_->frame();
  expectAt("Sled", {0, 2});
}

}  // namespace
}  // namespace fv::uitest
