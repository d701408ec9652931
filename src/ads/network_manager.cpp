#include "ads/network_manager.h"

#include <memory>

#include "engine/engine.h"

namespace fv {

const BehaviourInfo& NetworkManager::describe() {
  static const BehaviourInfo info{"NetworkManager",
                                  [] { return std::make_unique<NetworkManager>(); },
                                  {},
                                  {FV_FIELD(NetworkManager, networkPanel)},
                                  {}};
  return info;
}

// Also at start, so that the first frame drawn already tells the truth.
void NetworkManager::start() {
  update();
}

void NetworkManager::update() {
  networkPanel->setActive(!engine().device().internetReachable());
}

}  // namespace fv
