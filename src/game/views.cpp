/*
 * Filters GameManager's described fields by prefix, so the result follows their order in the
 * description.
 */
#include "game/views.h"

#include "game/game_manager.h"

namespace fv {

std::vector<std::string> viewNames() {
  std::vector<std::string> out;
  for (const auto& f : GameManager::describe().fields)
    if (f.name.rfind("Room", 0) == 0 && f.name != "RoomAnim") out.push_back(f.name);
  return out;
}

}  // namespace fv
