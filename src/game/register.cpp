#include "game/register.h"

#include "game/game_manager.h"

namespace fv {

void registerGameBehaviours(Registry& registry) {
  registry.add(GameManager::describe());
}

}  // namespace fv
