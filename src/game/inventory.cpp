/*
 * Holds the inventory bar's data and the handlers built from it. Each item is one table row that
 * ties a toggle to a close-up and to the close-ups that opening it hides; two handlers are
 * registered per row, one to select the item and one to open its close-up. Other handlers ask
 * selected() whether an item is in use before they act on it. Yarn and thread are the exception to
 * the table: their own handlers merge the two into a third item and record that in the key store.
 */
#include "game/inventory.h"

#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

// The strings are names of GameManager fields and handlers, resolved only when a button is
// pressed. A new item therefore needs its names in the lists of game_objects.h as well as a row
// here, and its close-up in itemCloseOrder().
const std::vector<ItemSlot>& itemSlots() {
  // The last list of a row differs from item to item: the hate row names 24 close-ups, the dollar
  // row only letterBig. A close-up that a row does not name keeps its state when that item's
  // close-up opens.
  static const std::vector<ItemSlot> slots = {
      {"hatetoggle",
       "hate_item",
       "hateBig",
       "Hateitem",
       "HateitemD",
       {"letterBig",   "globeBig",    "potBig",    "waterpotBig", "hotpotBig", "batteryBig",
        "fanBig",      "photoBig",    "cookieBig", "giftBig",     "manBig",    "socksBig",
        "yarnBig",     "greetingBig", "cherryBig", "memoBig",     "threadBig", "combineBig",
        "snowgiftBig", "sugarBig",    "spoonBig",  "ringBig",     "podBig",    "loveBig"}},
      {"globetoggle",
       "globe_item",
       "globeBig",
       "Globeitem",
       "GlobeitemD",
       {"hateBig", "letterBig", "potBig", "waterpotBig", "hotpotBig", "batteryBig"}},
      {"pottoggle",
       "pot_item",
       "potBig",
       "Potitem",
       "PotitemD",
       {"hateBig", "letterBig", "globeBig"}},
      {"waterpottoggle",
       "waterpot_item",
       "waterpotBig",
       "Waterpototitem",
       "WaterpotitemD",
       {"hateBig", "letterBig", "globeBig", "potBig"}},
      {"hotpottoggle",
       "hotpot_item",
       "hotpotBig",
       "Hotpotitem",
       "HotpotitemD",
       {"hateBig", "letterBig", "globeBig", "potBig"}},
      {"batterytoggle",
       "battery_item",
       "batteryBig",
       "Batteryitem",
       "BatteryitemD",
       {"hateBig", "letterBig", "globeBig"}},
      {"phototoggle",
       "photo_item",
       "photoBig",
       "Photoitem",
       "PhotoitemD",
       {"hateBig", "letterBig", "fanBig"}},
      {"fantoggle",
       "fan_item",
       "fanBig",
       "Fanitem",
       "FanitemD",
       {"hateBig", "letterBig", "photoBig", "cookieBig", "giftBig", "manBig", "socksBig",
        "yarnBig"}},
      {"cookietoggle",
       "cookie_item",
       "cookieBig",
       "Cookieitem",
       "CookieitemD",
       {"hateBig", "letterBig", "fanBig"}},
      {"socktoggle",
       "socks_item",
       "socksBig",
       "Socksitem",
       "SocksitemD",
       {"hateBig", "letterBig", "fanBig", "manBig", "giftBig", "greetingBig", "cherryBig",
        "memoBig", "threadBig", "snowgiftBig", "sugarBig", "spoonBig", "ringBig", "podBig",
        "loveBig", "ticketBig"}},
      {"gifttoggle",
       "gift_item",
       "giftBig",
       "Giftitem",
       "GiftitemD",
       {"hateBig", "letterBig", "fanBig", "socksBig", "yarnBig"}},
      {"mantoggle",
       "man_item",
       "manBig",
       "Manitem",
       "ManitemD",
       {"hateBig", "letterBig", "fanBig", "socksBig", "yarnBig"}},
      {"yarntoggle",
       "yarn_item",
       "yarnBig",
       "Yarnitem",
       "YarnitemD",
       {"hateBig", "letterBig", "fanBig", "manBig", "giftBig", "greetingBig", "cherryBig",
        "memoBig", "threadBig", "snowgiftBig", "sugarBig", "spoonBig", "ringBig", "podBig",
        "loveBig", "ticketBig"}},
      {"greetingtoggle",
       "greeting_item",
       "greetingBig",
       "Greetingitem",
       "GreetingitemD",
       {"hateBig", "letterBig", "fanBig", "socksBig", "yarnBig", "cherryBig", "memoBig",
        "threadBig", "combineBig"}},
      {"cherrytoggle",
       "cherry_item",
       "cherryBig",
       "Cherryitem",
       "CherryitemD",
       {"hateBig", "letterBig", "fanBig", "yarnBig", "greetingBig", "memoBig", "snowgiftBig",
        "socksBig", "sugarBig", "spoonBig", "ringBig", "podBig", "loveBig", "ticketBig"}},
      {"memotoggle",
       "memo_item",
       "memoBig",
       "Memoitem",
       "MemoitemD",
       {"hateBig", "letterBig", "fanBig", "yarnBig", "greetingBig", "cherryBig", "threadBig",
        "combineBig", "socksBig"}},
      {"threadtoggle",
       "thread_item",
       "threadBig",
       "Threaditem",
       "ThreaditemD",
       {"hateBig", "letterBig", "fanBig", "yarnBig", "greetingBig", "memoBig", "snowgiftBig",
        "socksBig", "sugarBig", "spoonBig", "ringBig", "podBig", "loveBig", "ticketBig"}},
      {"combinetoggle",
       "combine_item",
       "combineBig",
       "Combineitem",
       "CombineitemD",
       {"hateBig", "letterBig", "fanBig", "yarnBig", "greetingBig", "memoBig", "snowgiftBig",
        "sugarBig", "spoonBig", "ringBig", "podBig", "loveBig", "ticketBig"}},
      {"sugartoggle",
       "sugar_item",
       "sugarBig",
       "Sugaritem",
       "SugaritemD",
       {"hateBig", "letterBig", "yarnBig", "combineBig", "snowgiftBig", "socksBig", "cherryBig",
        "threadBig"}},
      {"snowgifttoggle",
       "snowgift_item",
       "snowgiftBig",
       "Snowgiftitem",
       "SnowgiftitemD",
       {"hateBig", "letterBig", "yarnBig", "combineBig", "socksBig", "cherryBig", "threadBig",
        "sugarBig"}},
      {"spoontoggle",
       "spoon_item",
       "spoonBig",
       "Spoonitem",
       "SpoonitemD",
       {"hateBig", "letterBig", "yarnBig", "combineBig", "snowgiftBig", "socksBig", "cherryBig",
        "threadBig", "sugarBig"}},
      {"ringboxtoggle",
       "ring_item",
       "ringBig",
       "Ringitem",
       "RingitemD",
       {"hateBig", "letterBig", "yarnBig", "combineBig", "snowgiftBig", "socksBig", "cherryBig",
        "threadBig"}},
      {"podtoggle",
       "pod_item",
       "podBig",
       "Poditem",
       "PoditemD",
       {"hateBig", "letterBig", "yarnBig", "combineBig", "snowgiftBig", "socksBig", "cherryBig",
        "threadBig"}},
      {"lovetoggle",
       "love_item",
       "loveBig",
       "Loveitem",
       "LoveitemD",
       {"letterBig", "yarnBig", "combineBig", "socksBig", "cherryBig", "threadBig"}},
      {"tickettoggle",
       "ticket_item",
       "ticketBig",
       "Ticketitem",
       "TicketitemD",
       {"letterBig", "yarnBig", "combineBig", "socksBig", "cherryBig", "threadBig"}},
      {"martoggle", "mar_item", "marBig", "Maritem", "MaritemD", {"letterBig", "leverBig"}},
      {"levertoggle", "lever_item", "leverBig", "Leveritem", "LeveritemD", {"letterBig"}},
      {"dollartoggle", "dollar_item", "dollarBig", "Dollaritem", "DollaritemD", {"letterBig"}},
  };
  // The registered handlers keep references to these rows, so the vector must stay alive and must
  // not be resized; being static and const ensures both.
  return slots;
}

// Lists 29 close-ups: one for each of the 28 item rows, and letterBig, which has no row of its own
// and so would be missed if this list were derived from the table.
const std::vector<std::string_view>& itemCloseOrder() {
  static const std::vector<std::string_view> order = {
      "hateBig",    "letterBig",   "globeBig",    "potBig",    "waterpotBig", "hotpotBig",
      "batteryBig", "fanBig",      "photoBig",    "cookieBig", "giftBig",     "manBig",
      "socksBig",   "yarnBig",     "greetingBig", "cherryBig", "memoBig",     "threadBig",
      "combineBig", "snowgiftBig", "sugarBig",    "spoonBig",  "ringBig",     "podBig",
      "loveBig",    "ticketBig",   "marBig",      "leverBig",  "dollarBig"};
  return order;
}

// Adds two handlers per row, 56 for the 28 rows. The handlers use the looked-up pointers without a
// test, so each name in a row must match a bound field.
void addInventoryHandlers(std::vector<HandlerEntry>& handlers) {
  for (const ItemSlot& slot : itemSlots()) {
    // Capturing by reference is sound although the loop variable ends with each pass, because it
    // refers to the row in the static table and not to a copy.
    handlers.push_back({std::string(slot.selectHandler), [&slot](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          // Sets the toggle on rather than flipping it, so pressing an item that
                          // is already selected leaves it selected.
                          gm.toggle(slot.toggle)->setOn(true);
                        }});
    handlers.push_back({std::string(slot.closeUpHandler), [&slot](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          // Hiding comes before showing, so the item's own close-up ends up open
                          // even if a row were to list it.
                          for (std::string_view c : slot.closeUpHides)
                            gm.object(c)->setActive(false);
                          gm.object(slot.closeUp)->setActive(true);
                        }});
  }
}

// Both pointers must be valid. The toggle alone is not enough: a used item is hidden but its
// toggle may still be on, and the second test then keeps it from being used again.
bool GameManager::selected(const Toggle* toggle, const GameObject* item) {
  // The item is looked at only when the toggle is on, and it fails the test if it is itself
  // hidden.
  return toggle->isOn() && item->activeInHierarchy();
}

// Closes whatever is open without finding out which one it is; the inventory objects and toggles
// stay as they are, so a selected item remains selected.
void GameManager::Pushitemclose() {
  for (std::string_view c : itemCloseOrder()) object(c)->setActive(false);
}

namespace {

// Yarn and thread twist into the combined item: pressed in one item's close-up (which closes)
// while the other item is selected. Both leave the bar; the combined item enters it, open.
void combine(GameManager& gm, GameObject* pressedIn, const Toggle* otherToggle,
             const GameObject* otherItem) {
  // Only the other item is tested. The pressed one needs no selection, since the press comes from
  // within its close-up; with the other item unselected, nothing changes.
  if (!GameManager::selected(otherToggle, otherItem)) return;
  // The only close-up that differs between the two directions, which is why the caller passes it
  // in.
  pressedIn->setActive(false);
  // Both items go whichever was pressed, so the two directions end in the same state. Hiding them
  // also makes selected() false for both, so a repeated press returns at the test above.
  gm.thread_item->setActive(false);
  gm.yarn_item->setActive(false);
  // Opened directly and not through the item's close-up handler, so the hide list of its row is
  // not run here.
  gm.combineBig->setActive(true);
  gm.combine_item->setActive(true);
  // Saved under a single key for both directions, so the key does not tell which item was pressed.
  gm.keyStore().saveBool("Gotcombined", true);
  gm.Item->playOneShot();
}

}  // namespace

// With yarnBig open, the thread must be the selected item; a selected yarn does not count.
void GameManager::Pushyarn() {
  combine(*this, yarnBig, threadtoggle, thread_item);
}

// The mirror case: pressed in threadBig, it needs the yarn selected and closes threadBig instead.
void GameManager::Pushthread() {
  combine(*this, threadBig, yarntoggle, yarn_item);
}

}  // namespace fv
