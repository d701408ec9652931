#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fv {

// The views of the main scene: the controller's fields whose names begin with Room (RoomAnim is
// an animation holder, not a view).
std::vector<std::string> viewNames();

// The view a navigation handler shows, when the handler is a move between views.
std::optional<std::string> moveTargetOf(const std::string& handler);

}  // namespace fv
