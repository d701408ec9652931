/*
 * Passes each behaviour's static description to the registry; a new game behaviour needs its own
 * line here.
 */
#include "game/register.h"

#include "game/game_manager.h"
#include "game/hints.h"
#include "game/inventory_bar.h"

namespace fv {

void registerGameBehaviours(Registry& registry) {
  registry.add(GameManager::describe());
  registry.add(InventoryBar::describe());
  registry.add(Hints::describe());
}

}  // namespace fv
