#pragma once

#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "game/effects.h"

namespace fv {

// One move between views: the handler shows one view and hides the views its buttons can be
// pressed from; a few also reset a puzzle object on the way.
struct MoveRow {
  std::string_view handler;
  std::string_view shows;
  std::vector<std::string_view> hides;
  Effects also = {};
};

// Every move between views of the main scene, one row per handler.
const std::vector<MoveRow>& moveTable();

// The hall's wall arrows, whose buttons lie on the wall they leave.
bool isWallArrow(std::string_view handler);

}  // namespace fv
