#include <string>
#include <string_view>
#include <vector>

#include "engine/components.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {
namespace {

// One hotspot of the hall and the kitchen that only shows and hides things: what it needs (an
// item selected, or a progress key), what it does, and the sound it ends with.
struct GroundHotspot {
  std::string_view handler;
  std::string_view needToggle;  // the item that must be selected, with needItem
  std::string_view needItem;
  std::string_view needKey;  // a progress key that must exist
  Effects effects;
  SoundSource* GameManager::*sound;   // null: silent
  bool GameManager::*flag = nullptr;  // a scene flag the hotspot sets or clears
  bool flagValue = false;
};

const std::vector<GroundHotspot>& groundHotspots() {
  using G = GameManager;
  static const std::vector<GroundHotspot> rows = {
      // The front door is snowed shut for good.
      {"Pushmaindoor", {}, {}, {}, {}, &G::Locked},
      {"Pushletter", {}, {}, {}, {show("letterBig")}, &G::Paper},
      {"Pushletterclose", {}, {}, {}, {hide("letterBig")}, nullptr},
      {"Pushseeflyer", {}, {}, {}, {show("flyerBig")}, &G::Paper},
      {"Pushcloseflyer", {}, {}, {}, {hide("flyerBig")}, nullptr},
      {"Pushgreenlid",
       {},
       {},
       {},
       {show("greenlidopn"), show("purpribbon"), hide("greenlid"), write("Gotgreenlid")},
       &G::Click},
      {"Pushopencabi",
       {},
       {},
       "Gotcabinet",
       {hide("cabiclose"), show("cabiopen"), hide("opencabi")},
       &G::Cabi},
      {"Pushclosecabi",
       {},
       {},
       {},
       {hide("cabiopen"), show("cabiclose"), show("opencabi")},
       &G::Cabi},
      {"Pushtap",
       {},
       {},
       {},
       {hide("startwater"), hide("tapopen"), show("tapclose"), show("water"), show("stopwater"),
        show("getwater")},
       &G::Tap,
       &G::waterset,
       true},
      {"Pushtapclose",
       {},
       {},
       {},
       {show("startwater"), show("tapopen"), hide("tapclose"), hide("water"), hide("stopwater"),
        hide("getwater")},
       &G::Tap,
       &G::waterset,
       false},
      // Warm water from the stove wakes the flower's buds.
      {"Pushaddwater",
       "hotpottoggle",
       "hotpot_item",
       {},
       {playClip("pourAnim", "pourAnim"), hide("hotpot_item"), hide("addwater"), write("Gotbuds")},
       &G::Water},
      {"Pushdraweropen1", {}, {}, {}, {show("drawerclose1"), hide("draweropen1")}, &G::Slide},
      {"Pushdrawerclose2", {}, {}, {}, {hide("drawerclose2"), show("draweropen2")}, &G::Slide},
      {"Pushdraweropen2", {}, {}, {}, {show("drawerclose2"), hide("draweropen2")}, &G::Slide},
      // The battery lights the snow globe and plays its little show.
      {"Pushsnowbig1",
       "batterytoggle",
       "battery_item",
       {},
       {show("globeAnim"), playClip("globeAnim", "globeAnim"), hide("battery_item"),
        hide("snowbig1"), show("playbtn"), write("Gotlight")},
       &G::Click},
      {"Pushplaybtn", {}, {}, {}, {playClip("globeAnim", "globeAnim")}, nullptr},
      // The trapdoor opens once the stair lock is open; the globe has done its work by then.
      {"Pushstairlid",
       {},
       {},
       "Gotstairgift",
       {hide("stairlid"), show("stairlid2"), show("tostair"), hide("globe_item"),
        write("Gotseestair")},
       nullptr},
      {"Pushcurt1", {}, {}, {}, {hide("curt1"), show("curt2"), show("toinside")}, nullptr},
      {"Pushfan1", {}, {}, {}, {hide("fan1"), show("fan2")}, nullptr},
      {"Pushfan2", {}, {}, {}, {show("fan1"), hide("fan2")}, nullptr},
      // The fan stays in the bar; going back to the hall takes it down again.
      {"Pushsetfan", "fantoggle", "fan_item", {}, {show("fanmask"), hide("setfan")}, &G::Click},
      {"Pushopenoven",
       {},
       {},
       {},
       {hide("openoven"), hide("ovenlidclose"), show("ovenlidopen")},
       &G::Acc},
      {"Pushopenlid",
       {},
       {},
       {},
       {show("openoven"), show("ovenlidclose"), hide("ovenlidopen")},
       &G::Acc},
      {"Pushsetdoor",
       "cookietoggle",
       "cookie_item",
       {},
       {hide("setdoor"), hide("cookie_item"), show("gindoor1"), show("minigindoor"),
        write("Gotsetdoor")},
       &G::Click},
  };
  return rows;
}

// Runs one hotspot row: nothing at all unless its item is selected and its key exists.
void runHotspot(GameManager& gm, const GroundHotspot& row) {
  if (!row.needToggle.empty() &&
      !GameManager::selected(gm.toggle(row.needToggle), gm.object(row.needItem)))
    return;
  if (!row.needKey.empty() && !gm.keyStore().hasKey(std::string(row.needKey))) return;
  gm.apply(row.effects);
  if (row.flag) gm.*row.flag = row.flagValue;
  if (row.sound) (gm.*row.sound)->playOneShot();
}

// Turns the stove knob by a quarter turn from wherever it stands.
void turnKnob(GameManager& gm, float degrees) {
  gm.ovenbtn->setRotation(gm.ovenbtn->rotation() + degrees);
}

// Setting the water pot on the stove: heating starts at once if the fire already burns.
void Pushsetpot(GameManager& gm) {
  if (!GameManager::selected(gm.waterpottoggle, gm.waterpot_item)) return;
  gm.minipot->setActive(true);
  gm.ovenpot->setActive(true);
  gm.waterpot_item->setActive(false);
  gm.keyStore().saveBool("Gotsetwaterpot", true);
  if (gm.fireset) {
    gm.startRoutineNamed("coroutineFire");
    gm.firebtn->setActive(false);
  }
  gm.Click->playOneShot();
}

// The stove knob lights or puts out the fire; lighting it under a set, unheated pot starts the
// heating, and the knob cannot be touched until the pot is hot.
void Pushfirebtn(GameManager& gm) {
  if (gm.fireset) {
    gm.fire->setActive(false);
    turnKnob(gm, -90);
    gm.fireset = false;
  } else {
    KeyStore& keys = gm.keyStore();
    bool heats = keys.hasKey("Gotsetwaterpot") && !keys.hasKey("Gothotpot");
    if (heats) gm.firebtn->setActive(false);
    gm.fire->setActive(true);
    turnKnob(gm, 90);
    gm.fireset = true;
    if (heats) gm.startRoutineNamed("coroutineFire");
  }
  gm.Click->playOneShot();
}

// Two seconds on the fire and the pot steams, ready to be taken; the knob works again.
Routine coroutineFire(GameManager& gm) {
  co_await seconds(2.0);
  gm.steam->setActive(true);
  gm.gethotpot->setActive(true);
  gm.firebtn->setActive(true);
}

// The flower grows to a close look above its pot and shrinks back on the next tap.
void Pushbigflower(GameManager& gm) {
  if (!gm.flowerset) {
    gm.flower->setLocalScale({1.5f, 1.5f});
    gm.flower->setLocalPosition({-142, 250});
    gm.flowerset = true;
  } else {
    gm.flower->setLocalScale({1, 1});
    gm.flower->setLocalPosition({-142, 67});
    gm.flowerset = false;
  }
}

// The top drawer is held by the flower lock: until it opens, a tap shows the lock instead.
void Pushdrawerclose1(GameManager& gm) {
  if (!gm.keyStore().hasKey("Gotdrawer")) {
    gm.flowerlockBig->setActive(true);
    return;
  }
  gm.drawerclose1->setActive(false);
  gm.draweropen1->setActive(true);
  gm.Slide->playOneShot();
}

}  // namespace

void addGroundHandlers(std::vector<HandlerEntry>& handlers, std::vector<RoutineEntry>& routines) {
  for (const GroundHotspot& row : groundHotspots())
    handlers.push_back({std::string(row.handler),
                        [&row](Behaviour& b) { runHotspot(static_cast<GameManager&>(b), row); }});
  handlers.push_back(FV_AREA_HANDLER(Pushsetpot));
  handlers.push_back(FV_AREA_HANDLER(Pushfirebtn));
  handlers.push_back(FV_AREA_HANDLER(Pushbigflower));
  handlers.push_back(FV_AREA_HANDLER(Pushdrawerclose1));
  routines.push_back(FV_AREA_ROUTINE(coroutineFire));
}

}  // namespace fv
