#pragma once

#include <vector>

#include "engine/behaviour.h"

namespace fv {

// Lays out the inventory bar: every held item at once, packed in the order taken, two rows of
// eight slots, with a gold frame on the selected one.
class InventoryBar : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void update() override;

  // The slot objects (an item's toggle, holding its inventory object), in toggle order.
  std::vector<GameObject*> slots;
  // The gold frame drawn over the selected item.
  GameObject* SelectionFrame = nullptr;

  // Where the k-th held item sits, relative to the bar's centre.
  static Vec2 slotPosition(int k);

 private:
  // The inventory object of each slot: its first child.
  static GameObject* itemOf(GameObject* slot);
  void layOut();

  std::vector<GameObject*> order_;
};

}  // namespace fv
