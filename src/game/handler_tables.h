#pragma once

#include <vector>

#include "engine/behaviour.h"

namespace fv {

// The controller's table-driven handlers, one function a table.
void addMoveHandlers(std::vector<HandlerEntry>& handlers);
void addInventoryHandlers(std::vector<HandlerEntry>& handlers);
void addPickupHandlers(std::vector<HandlerEntry>& handlers);
void addLockHandlers(std::vector<HandlerEntry>& handlers);
void addTileHandlers(std::vector<HandlerEntry>& handlers);

// Each area's own handlers and timed routines (area_*.cpp).
void addGroundHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines);
void addBedroomHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines);
void addBathHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines);
void addTrainHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines);

// Registers an area handler written as a free function `void Name(GameManager&)` under its own
// name, so that names and functions cannot drift.
#define FV_AREA_HANDLER(fn)                                                  \
  ::fv::HandlerEntry {                                                       \
#fn, [](::fv::Behaviour & b) { fn(static_cast<::fv::GameManager&>(b)); } \
  }
// The same for a timed routine `Routine Name(GameManager&)`.
#define FV_AREA_ROUTINE(fn)                                                         \
  ::fv::RoutineEntry {                                                              \
#fn, [](::fv::Behaviour & b) { return fn(static_cast<::fv::GameManager&>(b)); } \
  }

}  // namespace fv
