#pragma once

#include <string>
#include <vector>

#include "engine/scene.h"

namespace fv {

// A move or back button of a view must not cover any part of another button of that view drawn
// under it, shown or not (a handler may show it later): the player taps what they see and gets
// the move instead.
// A passage that starts hidden is left out: it opens in place of the door it covers. Each
// finding names the view, the two objects and the overlap.
void checkMoveButtonOverlaps(const Scene& scene, std::vector<std::string>& out);

}  // namespace fv
