/*
 * Keeps the bar packed: order_ lists the slots whose items are active, in the order they turned
 * up. layOut places each slot by its index in that list and moves the frame onto the slot whose
 * toggle is on. start fills order_ from slots; update then drops and appends.
 */
#include "game/inventory_bar.h"

#include <algorithm>

namespace fv {

const BehaviourInfo& InventoryBar::describe() {
  static const BehaviourInfo info = [] {
    BehaviourInfo i;
    i.name = "InventoryBar";
    i.create = [] { return std::make_unique<InventoryBar>(); };
    i.fields = {FV_FIELD(InventoryBar, slots), FV_FIELD(InventoryBar, SelectionFrame)};
    return i;
  }();
  return info;
}

GameObject* InventoryBar::itemOf(GameObject* slot) {
  return slot && !slot->children().empty() ? slot->children().front().get() : nullptr;
}

// Fills left to right, then down a row: k = 9 is column 1, row 1, so (-225, -40).
Vec2 InventoryBar::slotPosition(int k) {
  constexpr int kColumns = 8;
  return {-315.0f + static_cast<float>(k % kColumns) * 90.0f,
          40.0f - static_cast<float>(k / kColumns) * 80.0f};
}

// Items restored from a save are packed in slot order, since the order they were taken in is
// not saved.
void InventoryBar::start() {
  for (GameObject* slot : slots)
    if (GameObject* item = itemOf(slot); item && item->activeSelf()) order_.push_back(slot);
  layOut();
}

// Dropping a slot moves the later ones forward; an item that becomes active again rejoins at the
// end.
void InventoryBar::update() {
  std::erase_if(order_, [](GameObject* slot) { return !itemOf(slot)->activeSelf(); });
  for (GameObject* slot : slots)
    if (GameObject* item = itemOf(slot);
        item && item->activeSelf() && std::find(order_.begin(), order_.end(), slot) == order_.end())
      order_.push_back(slot);
  layOut();
}

void InventoryBar::layOut() {
  GameObject* selected = nullptr;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    order_[k]->setLocalPosition(slotPosition(static_cast<int>(k)));
    if (auto* t = order_[k]->get<Toggle>(); t && t->isOn()) selected = order_[k];
  }
  if (!SelectionFrame) return;
  SelectionFrame->setActive(selected != nullptr);
  if (selected) SelectionFrame->setLocalPosition(selected->localPosition());
}

}  // namespace fv
