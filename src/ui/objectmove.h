#pragma once

#include "engine/behaviour.h"
#include "engine/components.h"

namespace fv {

// Lets the player drag its object's 2D body with one finger. The object keeps the offset it
// had from the finger when the touch began. There is no hit test: every shown object carrying
// it follows the first touch, wherever on the screen that touch begins.
class Objectmove : public Behaviour {
 public:
  // The kind as scenes know it; it has no scene-set fields.
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void update() override;

 private:
  // The offset from the finger to the object when the touch began, in world units.
  float deltaX = 0;
  float deltaY = 0;
  // The 2D body of its own object, which is what the drag moves.
  Body2D* rb = nullptr;
};

}  // namespace fv
