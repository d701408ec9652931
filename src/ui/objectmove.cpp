/*
 * Drags by a stored offset: a touch that begins records the finger's position minus the object's,
 * and each moved frame subtracts that from the finger, so the body does not jump to the fingertip.
 */
#include "ui/objectmove.h"

#include <memory>

#include "engine/engine.h"

namespace fv {

const BehaviourInfo& Objectmove::describe() {
  static const BehaviourInfo info{
      "Objectmove", [] { return std::make_unique<Objectmove>(); }, {}, {}, {}};
  return info;
}

void Objectmove::start() {
  rb = owner().get<Body2D>();
  if (!rb) engine().log().write("Objectmove on '" + owner().path() + "': the object has no body2d");
}

void Objectmove::update() {
  const auto& touches = engine().touches();
  if (touches.empty()) return;
  const Touch& touch = touches.front();
  const Vec2 w = Engine::screenToWorld(touch.position);
  switch (touch.phase) {
    case TouchPhase::Began: {
      const Vec2 canvas = owner().worldPosition();
      // The object's position comes in canvas units and the finger's in world units, so the two
      // must share a unit before they are subtracted.
      const Vec2 at{canvas.x / kPixelsPerUnit, canvas.y / kPixelsPerUnit};
      // With the finger at 1.5 and the object at 1.0, deltaX is 0.5; a finger moved to 2.0 then
      // sends the body to 1.5.
      deltaX = w.x - at.x;
      deltaY = w.y - at.y;
      break;
    }
    case TouchPhase::Moved:
      if (rb) rb->movePosition({w.x - deltaX, w.y - deltaY});
      break;
    case TouchPhase::Ended:
      // Lifting the finger stops the body dead, with no coasting.
      if (rb) rb->setVelocity({0, 0});
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Cancelled:
      break;
  }
}

}  // namespace fv
