#pragma once

#include <string_view>
#include <vector>

#include "engine/behaviour.h"

namespace fv {

// One item slot of the inventory bar and its two handlers: select (turns the toggle on) and
// close-up (shows the item's close-up and hides the close-ups of its list).
struct ItemSlot {
  std::string_view toggle;
  std::string_view item;
  std::string_view closeUp;
  std::string_view selectHandler;
  std::string_view closeUpHandler;
  std::vector<std::string_view> closeUpHides;
};

// The 28 item slots in the order of their toggles.
const std::vector<ItemSlot>& itemSlots();

// What Pushitemclose hides, in order: every item close-up and the letter.
const std::vector<std::string_view>& itemCloseOrder();

}  // namespace fv
