/*
 * Builds one press handler per pickup from a single table, so pickups differ only in data.
 * addPickupHandlers() walks pickupTable() and appends a closure for each row. When pressed, the
 * closure checks the row's selection requirement, switches the scene objects, saves the progress
 * key and plays the chime. The rows live as long as the program, and the closures depend on that.
 */
#include "game/pickups.h"

#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

const std::vector<PickupRow>& pickupTable() {
  // Built once, on the first call. Fields follow PickupRow's order: handler, required toggle,
  // required item, hidden objects, shown objects, key. An empty {} in the second and third place
  // means the pickup needs nothing selected.
  static const std::vector<PickupRow> rows = {
      {"Pushgethate",
       {},
       {},
       {"minihate", "gethate"},
       {"setlove", "hate_item", "hateBig"},
       "Gothate"},
      {"Pushgetglobe", {}, {}, {"getglobe"}, {"globe_item", "globeBig"}, "Gotglobe"},
      {"Pushgetpot", {}, {}, {"getpot"}, {"pot_item", "potBig"}, "Gotpot"},
      // Filling the pot at the running tap: the water stays for another press.
      {"Pushgetwater",
       "pottoggle",
       "pot_item",
       {"pot_item"},
       {"waterpotBig", "waterpot_item"},
       "Gotwaterpot"},
      {"Pushgethotpot",
       {},
       {},
       {"minipot", "steam", "gethotpot", "ovenpot"},
       {"hotpot_item", "hotpotBig"},
       "Gothotpot"},
      {"Pushgetbattery", {}, {}, {"getbattery"}, {"battery_item", "batteryBig"}, "Gotbattery"},
      {"Pushgetphoto", {}, {}, {"getphoto", "miniphoto"}, {"photo_item", "photoBig"}, "Gotphoto"},
      {"Pushgetfan", {}, {}, {"getfan"}, {"fan_item", "fanBig"}, "Gotfan"},
      {"Pushgetcookie", {}, {}, {"getcookie"}, {"cookie_item", "cookieBig"}, "Gotcookie"},
      {"Pushgetgift", {}, {}, {"getgift"}, {"gift_item", "giftBig"}, "Gotgift"},
      {"Pushgetsocks", {}, {}, {"getsocks"}, {"socksBig", "socks_item"}, "Gotsocks"},
      {"Pushgetcard", {}, {}, {"getcard"}, {"greetingBig", "greeting_item"}, "Gotgreeting"},
      {"Pushgetcherry",
       {},
       {},
       {"getcherry", "minicherry"},
       {"cherry_item", "cherryBig"},
       "Gotcherry"},
      {"Pushgetmemo", {}, {}, {"getmemo"}, {"memo_item", "memoBig"}, "Gotmemo"},
      {"Pushgetlove", {}, {}, {"getlove", "lanlove"}, {"love_item", "loveBig"}, "Gotlove"},
      {"Pushgetsnowgift", {}, {}, {"getsnowgift"}, {"snowgift_item", "snowgiftBig"}, "Gotsnowgift"},
      {"Pushgetsugar", {}, {}, {"getsugar"}, {"sugar_item", "sugarBig"}, "Gotsugar"},
      // The spoon comes out of the opened snow gift, the pod out of the opened ring box.
      {"Pushgetspoon",
       {},
       {},
       {"getspoon", "snowgift_item", "snowgiftBig"},
       {"spoon_item", "spoonBig"},
       "Gotspoon"},
      {"Pushgetringbox",
       {},
       {},
       {"ringbox", "getring", "ladle"},
       {"ring_item", "ringBig"},
       "Gotringbox"},
      {"Pushgetpod", {}, {}, {"ringBig", "ring_item"}, {"podBig", "pod_item"}, "Gotpod"},
      {"Pushgetmar", {}, {}, {"getmar"}, {"mar_item", "marBig"}, "Gotmar"},
      {"Pushgetlever", {}, {}, {"getlever", "lever"}, {"lever_item", "leverBig"}, "Gotlever"},
  };
  return rows;
}

void addPickupHandlers(std::vector<HandlerEntry>& handlers) {
  // The closure keeps a reference to its row, not a copy, so the table must stay static and
  // unchanged once handlers exist.
  for (const PickupRow& row : pickupTable())
    handlers.push_back(
        {std::string(row.handler), [&row](Behaviour& b) {
           auto& gm = static_cast<GameManager&>(b);
           // For Pushgetwater this asks whether pottoggle and pot_item count as selected; if not,
           // the press changes nothing. If so, pot_item is hidden, waterpotBig and waterpot_item
           // appear, and Gotwaterpot is saved as true.
           if (!row.needToggle.empty() &&
               !GameManager::selected(gm.toggle(row.needToggle), gm.object(row.needItem)))
             return;
           // Hiding runs before showing, so a name put in both lists would end up visible.
           for (std::string_view o : row.hides) gm.object(o)->setActive(false);
           for (std::string_view o : row.shows) gm.object(o)->setActive(true);
           gm.keyStore().saveBool(std::string(row.key), true);
           gm.Item->playOneShot();
         }});
}

}  // namespace fv
