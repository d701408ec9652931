#include "app/monkey.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "app/session.h"
#include "game/game_manager.h"
#include "game/navigation.h"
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

// The handlers that walk from view to view, and the view each walks to.
const std::map<std::string, std::string, std::less<>>& moveHandlers() {
  static const std::map<std::string, std::string, std::less<>> names = [] {
    std::map<std::string, std::string, std::less<>> out;
    for (const MoveRow& row : moveTable()) out.emplace(row.handler, row.shows);
    return out;
  }();
  return names;
}

// The view a button walks to ("GameManager.Push1R" shows Room2), or null when it walks nowhere.
const std::string* walksTo(const EventBinding& b) {
  for (const auto& ref : b.handlers) {
    const auto it = moveHandlers().find(std::string_view(ref).substr(ref.rfind('.') + 1));
    if (it != moveHandlers().end()) return &it->second;
  }
  return nullptr;
}

// Walks from each view, as the move table gives them: view -> the views one move away.
const std::map<std::string, std::set<std::string>>& walkGraph() {
  static const std::map<std::string, std::set<std::string>> graph = [] {
    std::map<std::string, std::set<std::string>> out;
    for (const MoveRow& row : moveTable())
      for (std::string_view from : row.hides) out[std::string(from)].emplace(row.shows);
    return out;
  }();
  return graph;
}

// How many moves it takes from `view` to the nearest view not visited yet; -1 when none is
// within reach.
int movesToSomethingNew(const std::string& view, const std::set<std::string>& visited) {
  std::map<std::string, int> distance{{view, 0}};
  std::vector<std::string> queue{view};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const std::string here = queue[i];
    if (!visited.contains(here)) return distance[here];
    const auto next = walkGraph().find(here);
    if (next == walkGraph().end()) continue;
    for (const auto& to : next->second)
      if (distance.emplace(to, distance[here] + 1).second) queue.push_back(to);
  }
  return -1;
}

// Notes where the run stands now: the scene, the view shown in the main scene, the keys held.
void record(HeadlessHost& host, MonkeyReport& r) {
  Engine& e = host.engine();
  r.scenes.insert(e.sceneName());
  r.keysHeld = std::max(r.keysHeld, host.session().save().keys().size());
  Scene* scene = e.scene();
  if (!scene || scene->name() != "FROSTVALE") return;
  GameObject* gmObject = scene->find("GameManager");
  auto* gm = gmObject ? gmObject->get<GameManager>() : nullptr;
  if (!gm) return;
  for (const auto& v : viewNames())
    if (GameObject* o = gm->object(v); o && o->activeInHierarchy()) r.views.insert(v);
}

}  // namespace

void printMonkeyReport(const MonkeyReport& r, std::uint64_t seed, std::ostream& out) {
  out << "monkey: seed " << seed << ", " << r.taps << " taps, " << r.restarts << " restarts, "
      << r.crashes << " kills, " << r.framesWaited << " frames waited, " << r.scenesSeen
      << " scenes, " << r.adsClosed << " adverts closed\n";
  out << "monkey: views visited " << r.views.size() << " of " << viewNames().size() << ":";
  for (const auto& v : r.views) out << " " << v;
  out << "\nmonkey: scenes seen:";
  for (const auto& s : r.scenes) out << " " << s;
  out << "\nmonkey: keys held at most " << r.keysHeld << " (" << r.keysAtStart
      << " at the start)\n";
}

MonkeyReport runMonkey(HeadlessHost& host, std::uint64_t taps, std::uint64_t seed,
                       std::ostream& progress) {
  MonkeyReport r;
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> percent(0, 999);
  r.keysAtStart = host.session().save().keys().size();
  const bool keepTheGame = r.keysAtStart > 0;
  for (std::uint64_t i = 0; i < taps; ++i) {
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
      std::string ignored;
      host.closeAd(ignored);
      ++r.adsClosed;
    }
    Engine& e = host.engine();
    record(host, r);
    // The shown buttons a tap at their centre would press.
    std::vector<GameObject*> buttons;
    std::vector<GameObject*> moves;
    // The moves that lead nearest to a view not seen yet, and how near.
    std::vector<GameObject*> onward;
    int nearest = -1;
    for (const auto& b : e.scene()->bindings()) {
      if (!b.object->activeInHierarchy() || !b.object->get<Button>()) continue;
      Vec2 p = centreToCanvas(b.object->worldPosition());
      if (Engine::buttonFor(e.hitTest(p)) != b.object->get<Button>()) continue;
      // A run given a saved game keeps it: it never agrees to start over from nothing.
      if (keepTheGame && b.object->name() == "newGameYes") continue;
      buttons.push_back(b.object);
      if (const std::string* to = walksTo(b)) {
        moves.push_back(b.object);
        const int d = movesToSomethingNew(*to, r.views);
        if (d < 0 || (nearest >= 0 && d > nearest)) continue;
        if (d != nearest) onward.clear();
        nearest = d;
        onward.push_back(b.object);
      }
    }
    if (buttons.empty()) {
      host.frame();
      continue;
    }
    // Like a curious player, half the taps walk on when there is somewhere to go, towards the
    // nearest view not seen yet when one is within reach.
    const bool walk = !moves.empty() && rng() % 2 == 0;
    const std::vector<GameObject*>& pool = !walk ? buttons : onward.empty() ? moves : onward;
    GameObject* target = pool[rng() % pool.size()];
    Vec2 p = centreToCanvas(target->worldPosition());
    e.pointerDown(1, p);
    e.pointerUp(1, p);
    host.frame();
    ++r.taps;
    record(host, r);
    if (std::string broken = checkPromises(host); !broken.empty()) {
      r.failure = "after tap " + std::to_string(r.taps) + " on '" + target->name() + "' in " +
                  host.engine().sceneName() + ": " + broken;
      return r;
    }
    if (r.taps % 10000 == 0)
      progress << "monkey: " << r.taps << " taps, " << r.restarts << " restarts, " << r.crashes
               << " kills\n";
  }
  r.scenesSeen = r.scenes.size();
  return r;
}

}  // namespace fv
