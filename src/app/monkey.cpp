/*
 * Plays the game with random taps, restarts, kills and waits, and stops at the first promise that
 * breaks. Each turn of runMonkey may first restart, kill or wait, then closes a covering advert,
 * presses one random button that a tap can reach, runs a frame and asks checkPromises whether the
 * main scene still holds. One generator seeded from the argument makes the choices, and the report
 * carries the counts and the failure, if there was one.
 */
#include "app/monkey.h"

#include <map>
#include <random>
#include <set>

#include "game/game_manager.h"
#include "game/views.h"

namespace fv {

namespace {

// The key that records each item entering the bar.
const std::map<std::string, std::string>& itemKeys() {
  static const std::map<std::string, std::string> keys = {
      {"hate_item", "Gothate"},     {"globe_item", "Gotglobe"},
      {"pot_item", "Gotpot"},       {"waterpot_item", "Gotwaterpot"},
      {"hotpot_item", "Gothotpot"}, {"battery_item", "Gotbattery"},
      {"photo_item", "Gotphoto"},   {"fan_item", "Gotfan"},
      {"cookie_item", "Gotcookie"}, {"socks_item", "Gotsocks"},
      {"gift_item", "Gotgift"},     {"man_item", "Gotman"},
      {"yarn_item", "Gotyarn"},     {"greeting_item", "Gotgreeting"},
      {"cherry_item", "Gotcherry"}, {"memo_item", "Gotmemo"},
      {"thread_item", "Gotthread"}, {"combine_item", "Gotcombined"},
      {"sugar_item", "Gotsugar"},   {"snowgift_item", "Gotsnowgift"},
      {"spoon_item", "Gotspoon"},   {"ring_item", "Gotringbox"},
      {"pod_item", "Gotpod"},       {"love_item", "Gotlove"},
      {"ticket_item", "Gotticket"}, {"mar_item", "Gotmar"},
      {"lever_item", "Gotlever"},   {"dollar_item", "Gotdollar"},
  };
  return keys;
}

// The checks that must hold after every tap; an empty string when they do.
std::string checkPromises(HeadlessHost& host) {
  Scene* scene = host.engine().scene();
  if (!scene) return "no scene is running";
  if (scene->name() != "FROSTVALE") return {};
  GameObject* gmObject = scene->find("GameManager");
  auto* gm = gmObject ? gmObject->get<GameManager>() : nullptr;
  if (!gm) return "the main scene has no controller";
  int shown = 0;
  for (const auto& v : viewNames())
    if (GameObject* o = gm->object(v); o && o->activeSelf()) ++shown;
  if (shown != 1) return std::to_string(shown) + " views are shown";
  for (int n = 1; n <= 9; ++n) {
    GameObject* a = gm->object("A" + std::to_string(n));
    GameObject* op = gm->object("OP" + std::to_string(n));
    if (a->activeSelf() == op->activeSelf())
      return "switch tile " + std::to_string(n) + " shows " +
             (a->activeSelf() ? "both" : "neither");
  }
  // The rule works one way only: a held item needs its key, but a key whose item is no longer
  // shown is fine.
  for (const auto& [item, key] : itemKeys()) {
    GameObject* o = gm->object(item);
    if (o && o->activeSelf() && !host.store().hasKey(key))
      return item + " is held but " + key + " was never written";
  }
  return {};
}

}  // namespace

MonkeyReport runMonkey(HeadlessHost& host, std::uint64_t taps, std::uint64_t seed,
                       std::ostream& progress) {
  MonkeyReport r;
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> percent(0, 999);
  std::set<std::string> scenes;
  // This counts turns, not taps: a turn that finds no button is used up, so r.taps can end below
  // taps.
  for (std::uint64_t i = 0; i < taps; ++i) {
    // Of the 1000 values, 0 and 1 restart, 2 and 3 kill, 4 to 59 wait, and the rest go straight to
    // the tap. Rolls 4 to 9 wait 420 frames, 7 seconds at 1/60 s; rolls 10 to 59 wait 1 to 90
    // frames.
    int roll = percent(rng);
    std::string why;
    if (roll < 2) {
      if (!host.restart(why)) {
        r.failure = "restart: " + why;
        return r;
      }
      ++r.restarts;
    } else if (roll < 4) {
      if (!host.crash(why)) {
        r.failure = "crash: " + why;
        return r;
      }
      ++r.crashes;
    } else if (roll < 60) {
      // A wait, long enough now and then for a loading bar or a clip to finish.
      int frames = roll < 10 ? 420 : 1 + static_cast<int>(rng() % 90);
      for (int f = 0; f < frames; ++f) host.frame();
      r.framesWaited += static_cast<std::uint64_t>(frames);
    }
    // A player closes an advert that covers the screen.
    if (host.adShown()) {
      // host.frame() does not run the engine while an interstitial is shown, so without this the
      // game would stand still.
      std::string ignored;
      host.closeAd(ignored);
      ++r.adsClosed;
    }
    // Fetched anew each turn, because a restart or a kill replaces the session it comes from.
    Engine& e = host.engine();
    scenes.insert(e.sceneName());
    // The shown buttons a tap at their centre would press.
    std::vector<GameObject*> buttons;
    for (const auto& b : e.scene()->bindings()) {
      if (!b.object->activeInHierarchy() || !b.object->get<Button>()) continue;
      Vec2 p = centreToCanvas(b.object->worldPosition());
      // A button covered by something else fails this hit test and is left out, as a player could
      // not press it there.
      if (Engine::buttonFor(e.hitTest(p)) == b.object->get<Button>()) buttons.push_back(b.object);
    }
    if (buttons.empty()) {
      host.frame();
      continue;
    }
    GameObject* target = buttons[rng() % buttons.size()];
    Vec2 p = centreToCanvas(target->worldPosition());
    e.pointerDown(1, p);
    e.pointerUp(1, p);
    host.frame();
    ++r.taps;
    if (std::string broken = checkPromises(host); !broken.empty()) {
      r.failure = "after tap " + std::to_string(r.taps) + " on '" + target->name() + "' in " +
                  host.engine().sceneName() + ": " + broken;
      return r;
    }
    if (r.taps % 10000 == 0)
      progress << "monkey: " << r.taps << " taps, " << r.restarts << " restarts, " << r.crashes
               << " kills\n";
  }
  // Filled in only when the run ends without a failure; the early returns skip it.
  r.scenesSeen = scenes.size();
  return r;
}

}  // namespace fv
