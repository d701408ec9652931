#include "ui/hotspot_outline.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"

namespace fv {

namespace {

// Every shown object with a button in this subtree, in draw order.
void addShownButtons(GameObject& root, std::vector<GameObject*>& out) {
  if (!root.activeInHierarchy()) return;
  if (root.get<Button>()) out.push_back(&root);
  for (const auto& child : root.children()) addShownButtons(*child, out);
}

}  // namespace

const BehaviourInfo& HotspotOutline::describe() {
  static const BehaviourInfo info{"HotspotOutline",
                                  [] { return std::make_unique<HotspotOutline>(); },
                                  {},
                                  {FV_FIELD(HotspotOutline, layers), FV_FIELD(HotspotOutline, bar)},
                                  {}};
  return info;
}

void HotspotOutline::start() {
  engine().setHoldHandler([this](Vec2 p) {
    auto buttons = buttonsForHold(p);
    if (buttons.empty()) return false;
    engine().showOutlines(std::move(buttons), kOutlineSeconds);
    return true;
  });
}

std::vector<GameObject*> HotspotOutline::buttonsForHold(Vec2 canvasPoint) const {
  std::vector<GameObject*> out;
  GameObject* hit = engine().hitTest(canvasPoint);
  // The child of a layer that the finger is on: a view, a close-up, a panel.
  GameObject* held = hit;
  while (held && std::find(layers.begin(), layers.end(), held->parent()) == layers.end())
    held = held->parent();
  if (!held) return out;
  addShownButtons(*held, out);
  if (bar) addShownButtons(*bar, out);
  return out;
}

}  // namespace fv
