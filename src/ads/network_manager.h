#pragma once

#include "engine/behaviour.h"

namespace fv {

// The offline notice: shows `networkPanel` in every frame in which the device says the
// internet is not reachable, and hides it in every other frame. It sits on an object that
// stays shown, since it must keep looking while the notice is hidden.
class NetworkManager : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void update() override;

  // The notice.
  GameObject* networkPanel = nullptr;
};

}  // namespace fv
