#pragma once

#include "engine/behaviour.h"

namespace fv {

// Keeps its object inside a fixed box of the world, x in [-2, 2] and y in [-1.6, 4] world
// units, and flat on z = 0. The box is the same for every object that carries it.
class Stayinside : public Behaviour {
 public:
  // The kind as scenes know it; it has no scene-set fields.
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void update() override;
};

}  // namespace fv
