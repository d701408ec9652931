#pragma once

#include "engine/behaviour.h"

namespace fv {

// Adds every behaviour kind of the game to the registry the scenes are loaded with.
void registerGameBehaviours(Registry& registry);

}  // namespace fv
