#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {
namespace {

// A hotspot that only shows and hides things: an optional progress key it waits for, what it
// changes, an optional scene flag it sets, and the sound it makes.
struct SimpleRow {
  std::string_view handler;
  std::string_view needKey;
  Effects effects;
  SoundSource* GameManager::*sound = nullptr;
  bool GameManager::*flag = nullptr;
  bool flagValue = false;
};

// Doors, the cherry, the machine's lid, the bath cabinet, the snow gift, the tub's cover, the
// ring box, the ticket and the speech bubble.
const std::vector<SimpleRow>& simpleRows() {
  static const std::vector<SimpleRow> rows = {
      {"Pushlaundrydoor",
       "Gotcanelock",
       {hide("laundrydoor"), show("tolaundry")},
       &GameManager::Door},
      {"Pushbathdoor1",
       "Gotbathlock",
       {hide("bathdoor1"), show("bathdoor2"), show("tobathroom")},
       &GameManager::Door},
      {"Pushcherry1", {}, {hide("cherry1"), show("cherry2")}, &GameManager::Cloth},
      // The thread comes out of the cherry: the cherry leaves the bar, the thread enters it.
      {"Pushcherry2",
       {},
       {hide("cherryBig"), hide("cherry_item"), show("threadBig"), show("thread_item"),
        write("Gotthread")},
       &GameManager::Item},
      {"Pushmachinelid1",
       {},
       {hide("machinelid1"), show("machinelid2")},
       &GameManager::Click,
       &GameManager::machinelid,
       true},
      {"Pushmachinelid2",
       {},
       {hide("machinelid2"), show("machinelid1")},
       &GameManager::Click,
       &GameManager::machinelid,
       false},
      {"Pushbathcabi1", "Gotbathcabi", {hide("bathcabi1"), show("bathcabi2")}, &GameManager::Cabi},
      {"Pushbathcabi2", {}, {hide("bathcabi2"), show("bathcabi1")}, &GameManager::Cabi},
      {"Pushsnowgift1",
       "Gotsnowman",
       {hide("snowgift1"), show("snowgift2"), show("getspoon")},
       &GameManager::Click},
      {"Pushlid1", {}, {hide("souplid1"), show("setladle"), show("souplid2")}, &GameManager::Click},
      {"Pushlid2", {}, {hide("setladle"), hide("souplid2"), show("souplid1")}, &GameManager::Click},
      {"Pushringbox1",
       {},
       {hide("ringbox1"), show("ringbox2"), show("getpod")},
       &GameManager::Click},
      {"Pushticketmask",
       {},
       {hide("ticketmask"), show("ticketBig"), show("ticket_item"), write("Gotticket")},
       &GameManager::Item},
      {"Pushfukidashi", {}, {hide("fukidashi")}},
  };
  return rows;
}

void runSimple(GameManager& gm, const SimpleRow& row) {
  if (!row.needKey.empty() && !gm.keyStore().hasKey(std::string(row.needKey))) return;
  gm.apply(row.effects);
  if (row.flag) gm.*row.flag = row.flagValue;
  if (row.sound) (gm.*row.sound)->playOneShot();
}

// A prop the player moves aside and back: its two places, the flag that says which one it is
// in, and its sound (none for the oil and the toners).
struct PropRow {
  std::string_view handler;
  GameObject* GameManager::*prop;
  bool GameManager::*flag;
  Vec2 resting;
  Vec2 moved;
  SoundSource* GameManager::*sound;
};

const std::vector<PropRow>& propRows() {
  static const std::vector<PropRow> rows = {
      {"Pushtowel",
       &GameManager::towel,
       &GameManager::towelset,
       {19, 209},
       {19, 451},
       &GameManager::Cloth},
      {"Pushpink1",
       &GameManager::pink1,
       &GameManager::pink1set,
       {106, 189},
       {159, 485},
       &GameManager::Click},
      {"Pushpink2",
       &GameManager::pink2,
       &GameManager::pink2set,
       {-55, 90},
       {-181, 335},
       &GameManager::Click},
      {"Pushoil", &GameManager::oil, &GameManager::oilset, {-190, -68}, {-190, 17}, nullptr},
      {"Pushtoner1",
       &GameManager::toner1,
       &GameManager::tonerset1,
       {-53, -55.5f},
       {-53, -9},
       nullptr},
      {"Pushtoner2",
       &GameManager::toner2,
       &GameManager::tonerset2,
       {56, -55.5f},
       {56, -9},
       nullptr},
  };
  return rows;
}

void runProp(GameManager& gm, const PropRow& row) {
  bool& isMoved = gm.*row.flag;
  (gm.*row.prop)->setLocalPosition(isMoved ? row.resting : row.moved);
  isMoved = !isMoved;
  if (row.sound) (gm.*row.sound)->playOneShot();
}

// The hate item and the pod go into the washing machine, each on its own, in one press.
void Pushsethate(GameManager& gm) {
  if (GameManager::selected(gm.hatetoggle, gm.hate_item)) {
    gm.lanhate->setActive(true);
    gm.hate_item->setActive(false);
    gm.keyStore().saveBool("Gotsethate", true);
    gm.gameEngine().log().write("sethate");
    gm.Click->playOneShot();
  }
  if (GameManager::selected(gm.podtoggle, gm.pod_item)) {
    gm.setpod->setActive(true);
    gm.pod_item->setActive(false);
    gm.keyStore().saveBool("Gotsetpod", true);
    gm.gameEngine().log().write("setpod");
    gm.Click->playOneShot();
  }
}

// The machine runs once, with its lid shut and both the hate item and the pod inside.
void Pushlanbtn1(GameManager& gm) {
  if (gm.machinelid || !gm.keyStore().hasKey("Gotsethate") || !gm.keyStore().hasKey("Gotsetpod"))
    return;
  gm.apply({playClip("lanAnim", "lanAnim"), hide("setpod"), show("lanbtn2"), hide("lanbtn1")});
  gm.Click->playOneShot();
}

// Sugar sprinkled at the window of the gingerbread house brings the snow.
void Pushsetsnow(GameManager& gm) {
  if (!GameManager::selected(gm.sugartoggle, gm.sugar_item)) return;
  gm.apply({playClip("snowAnim", "snowAnim"), hide("setsnow"), hide("sugar_item"), hide("window1"),
            show("window2"), hide("sunset"), show("snowy"), show("minisnow"), write("Gotsnow")});
}

// The spoon stirs the tub, and what lay at the bottom comes up; the spot stays.
void Pushsetladle(GameManager& gm) {
  if (!GameManager::selected(gm.spoontoggle, gm.spoon_item)) return;
  gm.apply({playClip("soupAnim", "soupAnim"), hide("spoon_item"), write("Gotusespoon")});
}

// The love goes where the hate item was and uncovers the ticket.
void Pushsetlove(GameManager& gm) {
  if (!GameManager::selected(gm.lovetoggle, gm.love_item)) return;
  gm.apply({hide("love_item"), show("loveset"), show("minilove"), show("ticketmask"),
            write("Gotsetlove")});
  gm.Click->playOneShot();
}

// The knitting takes the yarn and thread twisted together; either one alone gets a word from
// the knitter instead.
void Pushaddknit(GameManager& gm) {
  if (GameManager::selected(gm.combinetoggle, gm.combine_item)) {
    gm.apply({hide("combine_item"), hide("fukidashi"), show("miniknit1"), show("miniknit2"),
              hide("addknit"), playClip("knitAnim", "knitAnim"), write("Gotsetknit")});
    gm.Cloth->playOneShot();
  } else if (GameManager::selected(gm.yarntoggle, gm.yarn_item) ||
             GameManager::selected(gm.threadtoggle, gm.thread_item)) {
    gm.fukidashi->setActive(true);
  }
}

}  // namespace

void addBathHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines) {
  (void)routines;
  for (const SimpleRow& row : simpleRows())
    handlers.push_back({std::string(row.handler),
                        [&row](Behaviour& b) { runSimple(static_cast<GameManager&>(b), row); }});
  for (const PropRow& row : propRows())
    handlers.push_back({std::string(row.handler),
                        [&row](Behaviour& b) { runProp(static_cast<GameManager&>(b), row); }});
  handlers.push_back(FV_AREA_HANDLER(Pushsethate));
  handlers.push_back(FV_AREA_HANDLER(Pushlanbtn1));
  handlers.push_back(FV_AREA_HANDLER(Pushsetsnow));
  handlers.push_back(FV_AREA_HANDLER(Pushsetladle));
  handlers.push_back(FV_AREA_HANDLER(Pushsetlove));
  handlers.push_back(FV_AREA_HANDLER(Pushaddknit));
}

}  // namespace fv
