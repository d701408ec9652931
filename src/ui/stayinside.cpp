#include "ui/stayinside.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"

namespace fv {

namespace {

// The box, in world units.
constexpr float kMinX = -2.0f;
constexpr float kMaxX = 2.0f;
constexpr float kMinY = -1.6f;
constexpr float kMaxY = 4.0f;

}  // namespace

const BehaviourInfo& Stayinside::describe() {
  static const BehaviourInfo info{
      "Stayinside", [] { return std::make_unique<Stayinside>(); }, {}, {}, {}};
  return info;
}

void Stayinside::update() {
  GameObject& o = owner();
  const Vec2 canvas = o.worldPosition();
  const Vec2 at{canvas.x / kPixelsPerUnit, canvas.y / kPixelsPerUnit};
  const Vec2 kept{std::clamp(at.x, kMinX, kMaxX), std::clamp(at.y, kMinY, kMaxY)};
  // An object already inside is left untouched, so that a still screen is not redrawn.
  if (!(kept == at)) o.setWorldPosition(kept * kPixelsPerUnit);
  o.setZ(0);
}

}  // namespace fv
