#pragma once

#include "engine/behaviour.h"

namespace fv {

// Offers the scene-flow components (title, opening, ending, menu) and the advert and
// connectivity components to scenes.
void registerSceneFlowBehaviours(Registry& registry);

}  // namespace fv
