#pragma once

#include <string_view>
#include <vector>

#include "engine/behaviour.h"

namespace fv {

// One pickup: the hotspot and what leaves with it are hidden, the item enters the bar with its
// close-up open, the find is recorded, and the item chime plays.
struct PickupRow {
  std::string_view handler;
  // The item that must be selected first (toggle and inventory object), or empty.
  std::string_view needToggle, needItem;
  std::vector<std::string_view> hides;
  std::vector<std::string_view> shows;
  std::string_view key;
};

const std::vector<PickupRow>& pickupTable();

}  // namespace fv
