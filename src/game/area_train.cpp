#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ads/google_ads2.h"
#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {
namespace {

// A hotspot of the train that uses one thing and changes the scene: its gate is either a held
// item that must be selected or a progress key that must exist.
struct PlacementRow {
  std::string_view handler;
  std::string_view needToggle;  // the item's toggle, or empty
  std::string_view needItem;    // the item's inventory object
  std::string_view needKey;     // a progress key, or empty
  Effects effects;              // in order: clip first, then hides, shows, the key
  SoundSource* GameManager::*sound;
};

// The ticket opens the train, the marshmallow melts into the cocoa, the opened cocoa tin's key
// unscrews the panel cover, the lever goes into its socket.
const std::vector<PlacementRow>& placementTable() {
  static const std::vector<PlacementRow> rows = {
      {"Pushsetticket",
       "tickettoggle",
       "ticket_item",
       {},
       {playClip("doorAnim", "doorAnim"), hide("ticket_item"), write("Gotuseticket")},
       &GameManager::Click},
      {"Pushsetmar",
       "martoggle",
       "mar_item",
       {},
       {playClip("cocoAnim", "cocoAnim"), hide("mar_item"), hide("setmar"), write("Gotcocoa")},
       nullptr},
      {"Pushtrainpanel", {}, {}, "Gotcocoalock", {hide("trainpanel")}, &GameManager::Acc},
      {"Pushsetlever",
       "levertoggle",
       "lever_item",
       {},
       {hide("lever_item"), hide("setlever"), show("leveron"), show("lever1mini"),
        write("Gotsetlever")},
       &GameManager::Acc},
  };
  return rows;
}

// Runs one placement row: returns at once when its gate is closed.
void runPlacement(GameManager& gm, const PlacementRow& row) {
  if (!row.needToggle.empty() &&
      !GameManager::selected(gm.toggle(row.needToggle), gm.object(row.needItem)))
    return;
  if (!row.needKey.empty() && !gm.keyStore().hasKey(std::string(row.needKey))) return;
  gm.apply(row.effects);
  if (row.sound) (gm.*row.sound)->playOneShot();
}

// One dish of the bonus room: its objects in the order they are eaten, its bite sound and the
// scene flag set when its last bite is taken.
struct Dish {
  std::vector<std::string_view> states;
  SoundSource* GameManager::*sound;
  bool GameManager::*eaten;
};

const std::array<Dish, 6>& dishes() {
  static const std::array<Dish, 6> all = {{
      {{"potato1", "potato2", "potato3"}, &GameManager::Bite1, &GameManager::atepotato},
      {{"bread1", "bread2"}, &GameManager::Bite1, &GameManager::atebread},
      {{"pasta1", "pasta2"}, &GameManager::Bite2, &GameManager::atepasta},
      {{"pudding1", "pudding2"}, &GameManager::Bite2, &GameManager::atepudding},
      {{"fruit1", "fruit2"}, &GameManager::Bite2, &GameManager::atefruit},
      {{"egg1", "egg2", "egg3"}, &GameManager::Bite1, &GameManager::ateegg},
  }};
  return all;
}

// One bite: the dish's current state goes, the next one (if any) comes. The last bite marks the
// dish eaten, and the sixth dish finished, whichever it is, plays the full-tummy clip.
void takeBite(GameManager& gm, const Dish& dish, std::size_t state) {
  gm.object(dish.states[state])->setActive(false);
  const bool last = state + 1 == dish.states.size();
  if (!last) gm.object(dish.states[state + 1])->setActive(true);
  (gm.*dish.sound)->playOneShot();
  if (!last) return;
  gm.*dish.eaten = true;
  for (const Dish& d : dishes())
    if (!(gm.*d.eaten)) return;
  gm.apply({playClip("fullAnim", "fullAnim")});
}

// The dish handlers are the dish's state objects with a capital first letter: Pushpotato1 ...
void addDishHandlers(std::vector<HandlerEntry>& handlers) {
  for (const Dish& dish : dishes())
    for (std::size_t s = 0; s < dish.states.size(); ++s)
      handlers.push_back({"Push" + std::string(dish.states[s]), [&dish, s](Behaviour& b) {
                            takeBite(static_cast<GameManager&>(b), dish, s);
                          }});
}

// Three seconds after the lever is pulled, the flash of the train setting off fades.
Routine coroutinePeace(GameManager& gm) {
  co_await seconds(3.0);
  gm.RoomAnim->setActive(false);
}

// Pulling the set lever: the train starts, the dark windows give way to the morning outside and
// the last door can be opened.
void Pushlever1(GameManager& gm) {
  gm.lever2->setActive(true);
  gm.lever1->setActive(false);
  gm.leveron->setActive(false);
  gm.apply({show("RoomAnim"), playClip("RoomAnim", "peaceAnim")});
  gm.lever1mini->setActive(false);
  gm.lever2mini->setActive(true);
  gm.peace->setActive(true);
  gm.darkbg->setActive(false);
  gm.openpeacedoor->setActive(true);
  gm.startRoutineNamed("coroutinePeace");
  gm.keyStore().saveBool("Gotpeace", true);
  gm.Lever->playOneShot();
}

// The last door slides open on both sides.
void Pushopenpeacedoor(GameManager& gm) {
  gm.openpeacedoor->setActive(false);
  gm.doorr->setActive(false);
  gm.doorl->setActive(false);
  gm.peacedooropn->setActive(true);
  gm.keyStore().saveBool("Gotpeacedoor", true);
  gm.Slide->playOneShot();
}

// Through the open last door to the ending. The scene changes only after this press, so the
// save and the banner still belong to the main scene.
void Pushpeacedoor(GameManager& gm) {
  gm.gameEngine().requestScene("CLEAR");
  gm.keyStore().autoSaveNow();
  if (auto* banner = dynamic_cast<GoogleAds2*>(gm.banneradmob)) banner->Destroybanners();
}

// Three seconds after the dollar goes into the booth's slot, the flash is over and the player
// stands in the bonus room.
Routine coroutineBonus(GameManager& gm) {
  co_await seconds(3.0);
  gm.Roombonus->setActive(true);
  gm.Roomphotoinside->setActive(false);
}

// The dollar from the ending pays for one more photo, which takes the player to the party.
void Pushsetdollar(GameManager& gm) {
  if (!GameManager::selected(gm.dollartoggle, gm.dollar_item)) return;
  gm.dollar_item->setActive(false);
  gm.apply({playClip("photoAnim", "photoAnim")});
  gm.startRoutineNamed("coroutineBonus");
}

}  // namespace

void addTrainHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines) {
  for (const PlacementRow& row : placementTable())
    handlers.push_back({std::string(row.handler),
                        [&row](Behaviour& b) { runPlacement(static_cast<GameManager&>(b), row); }});
  addDishHandlers(handlers);
  handlers.push_back(FV_AREA_HANDLER(Pushlever1));
  handlers.push_back(FV_AREA_HANDLER(Pushopenpeacedoor));
  handlers.push_back(FV_AREA_HANDLER(Pushpeacedoor));
  handlers.push_back(FV_AREA_HANDLER(Pushsetdollar));
  routines.push_back(FV_AREA_ROUTINE(coroutinePeace));
  routines.push_back(FV_AREA_ROUTINE(coroutineBonus));
}

}  // namespace fv
