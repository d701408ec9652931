#pragma once

#include "engine/behaviour.h"

namespace fv {

// Offers the language and touch components to scenes: LocalizeText, DoubleClickButton,
// Objectmove and Stayinside.
void registerUiBehaviours(Registry& registry);

}  // namespace fv
