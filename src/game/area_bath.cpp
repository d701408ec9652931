#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

void addBathHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines) {
  (void)handlers;
  (void)routines;
}

}  // namespace fv
