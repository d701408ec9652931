#include "app/button_overlap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/components.h"
#include "game/navigation.h"
#include "game/views.h"

namespace fv {
namespace {

// An axis-aligned box in centre coordinates (y up).
struct Box {
  float left, bottom, right, top;
  float area() const { return std::max(0.0f, right - left) * std::max(0.0f, top - bottom); }
};

// The box an object's hit area fills, turned objects by the box around their corners.
Box boxOf(const GameObject& o) {
  const Vec2 s = o.worldScale();
  const float hw = o.size().x * std::abs(s.x) / 2;
  const float hh = o.size().y * std::abs(s.y) / 2;
  const Vec2 c = o.worldPosition();
  const float rad = o.worldRotation() * 3.14159265f / 180.0f;
  const float ex = std::abs(hw * std::cos(rad)) + std::abs(hh * std::sin(rad));
  const float ey = std::abs(hw * std::sin(rad)) + std::abs(hh * std::cos(rad));
  return {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
}

Box overlapOf(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
          std::min(a.top, b.top)};
}

bool isAncestor(const GameObject* maybe, const GameObject* of) {
  for (const GameObject* p = of->parent(); p; p = p->parent())
    if (p == maybe) return true;
  return false;
}

// Whether an object is shown at the start, as far as its own view goes.
bool shownInView(const GameObject* o, const GameObject* view) {
  for (; o && o != view; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

std::string units(float v) {
  return std::to_string(static_cast<int>(std::lround(v)));
}

}  // namespace

void checkMoveButtonOverlaps(const Scene& scene, std::vector<std::string>& out) {
  std::set<std::string> moveHandlers;
  for (const MoveRow& row : moveTable()) moveHandlers.insert(std::string(row.handler));
  std::set<const GameObject*> moveButtons;
  for (const auto& b : scene.bindings()) {
    if (b.event != "onClick" || !b.object->get<Button>()) continue;
    for (const auto& ref : b.handlers)
      if (moveHandlers.count(ref.substr(ref.rfind('.') + 1))) moveButtons.insert(b.object);
  }

  // Each view and its buttons, in scene order.
  std::map<std::string, std::pair<const GameObject*, std::vector<const GameObject*>>> buttonsOfView;
  const std::vector<std::string> views = viewNames();
  for (const GameObject* o : scene.allObjects()) {
    if (!o->get<Button>()) continue;
    for (const GameObject* p = o->parent(); p; p = p->parent())
      if (std::find(views.begin(), views.end(), p->name()) != views.end()) {
        buttonsOfView[p->name()].first = p;
        buttonsOfView[p->name()].second.push_back(o);
        break;
      }
  }

  for (const auto& [view, entry] : buttonsOfView) {
    const auto& [viewObject, buttons] = entry;
    for (const GameObject* move : buttons) {
      if (!moveButtons.count(move)) continue;
      // A passage that starts hidden (the open door into the bedroom) opens in place of the
      // door and the lock it covers, which its handler hides: it is never shown with them.
      if (!shownInView(move, viewObject)) continue;
      const Box moveBox = boxOf(*move);
      // Buttons before it in scene order are drawn, and hit, under it.
      const auto self = std::find(buttons.begin(), buttons.end(), move);
      for (auto it = buttons.begin(); it != self; ++it) {
        const GameObject* other = *it;
        if (isAncestor(other, move)) continue;
        const Box otherBox = boxOf(*other);
        const Box both = overlapOf(moveBox, otherBox);
        if (both.area() <= 0) continue;
        const int share = static_cast<int>(std::lround(100 * both.area() / otherBox.area()));
        out.push_back(scene.name() + ": view '" + view + "': the move button '" + move->name() +
                      "' covers the button '" + other->name() + "' by " +
                      units(both.right - both.left) + " x " + units(both.top - both.bottom) +
                      " units (" + std::to_string(share) + " % of it)");
      }
    }
  }
}

}  // namespace fv
