/*
 * Drives the combination locks from tables that say which wheel sets form a lock, which buttons
 * turn which wheel, and which handlers open or close a panel. addLockHandlers turns the button and
 * panel rows into handlers acting on the GameManager. loadLockAnswers has to fill answers_ before
 * a turn can open anything. Each wheel press then goes through turnWheel, which steps one number,
 * swaps its picture and compares the whole lock with its answer, so there is no separate confirm
 * step. Set names tie the tables, the wheels and the answers together.
 */
#include "game/locks.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/json_read.h"
#include "game/game_manager.h"
#include "game/handler_tables.h"

namespace fv {

// Built on the first call and kept for the whole run, so pointers to its entries stay valid. The
// order of a lock's sets matters: the level data lists its wheel values in that same order, and
// both parseLockAnswers and turnWheel walk the sets this way.
const std::vector<LockSpec>& lockTable() {
  using U = LockSpec::UnlockSound;
  static const std::vector<LockSpec> locks = {
      {"cabinet",
       {"cabi", "cabi2", "cabi3", "cabi4", "cabi5"},
       {},
       {show("unlock1"), hide("cabilock"), write("Gotcabinet")},
       U::OnlyFromSet,
       "cabi2"},
      {"flower",
       {"flo", "flo2", "flo3"},
       "Gotbuds",
       {show("unlock2"), write("Gotdrawer")},
       U::None},
      {"stair",
       {"st"},
       "Gotlight",
       {show("unlock3"), hide("stairlock"), write("Gotstairgift")},
       U::None},
      {"oven",
       {"ov"},
       "Gotphoto",
       {show("unlock4"), hide("ovenlock"), show("openoven"), hide("photo_item"), write("Gotoven")},
       U::Every},
      {"gift",
       {"gi"},
       {},
       {show("unlock5"), show("opengift"), hide("fan_item"), write("Gotgiftlock")},
       U::Every},
      {"bed", {"bed"}, "Gotarm", {show("unlock6"), hide("bedlock"), write("Gotbedlock")}, U::Every},
      {"card", {"gt"}, {}, {show("unlock7"), hide("cardlock"), write("Gotcardgift")}, U::Every},
      {"bath",
       {"bh"},
       "Gotwholememo",
       {show("unlock8"), hide("bathlock"), hide("greeting_item"), write("Gotbathlock")},
       U::Every},
      {"cane",
       {"cn"},
       "Gotgreeting",
       {show("unlock9"), hide("canelock"), write("Gotcanelock")},
       U::Every},
      {"bathcabinet",
       {"sg"},
       {},
       {show("unlock10"), hide("bathcabilock"), write("Gotbathcabi")},
       U::Every},
      {"snowgift",
       {"sn"},
       "Gotsnow",
       {show("unlock11"), hide("snowgiftlock"), write("Gotsnowman")},
       U::Every},
      {"cocoa",
       {"co"},
       "Gotcocoa",
       {show("unlock12"), hide("cocoalock"), write("Gotcocoalock")},
       U::Every},
      {"sofa",
       {"so", "so2", "so3", "so4"},
       {},
       {playClip("lidmask", "leverAnim"), write("Gotsofalock")},
       U::Every},
  };
  return locks;
}

// The single-wheel sets are written out by hand; the sets with several wheels are generated from a
// prefix and a wheel count, so "Pushs" with 5 wheels gives Pushs1 to Pushs5 for wheels 0 to 4 of
// "st".
const std::vector<WheelButton>& wheelButtons() {
  static const std::vector<WheelButton> buttons = [] {
    std::vector<WheelButton> b = {
        {"Pushc1", "cabi", 0, "ccNumbers"},    {"Pushcb1", "cabi2", 0, "cc1Numbers"},
        {"Pushcc1", "cabi3", 0, "cc2Numbers"}, {"Pushcd1", "cabi4", 0, "cc3Numbers"},
        {"Pushce1", "cabi5", 0, "cc4Numbers"}, {"Pushf1", "flo", 0, "ffNumbers"},
        {"Pushfb1", "flo2", 0, "ff2Numbers"},  {"Pushfc1", "flo3", 0, "ff3Numbers"},
        {"Pushso1", "so", 0, "sooNumbers"},    {"Pushso2", "so2", 0, "soo2Numbers"},
        {"Pushso3", "so3", 0, "soo3Numbers"},  {"Pushso4", "so4", 0, "soo4Numbers"},
    };
    // Locks of one set with several wheels: button n turns wheel n - 1.
    struct Many {
      const char* prefix;
      const char* set;
      int wheels;
      const char* checker;
    };
    static const Many many[] = {
        {"Pushs", "st", 5, "ssNumbers"},   {"Pusho", "ov", 4, "ooNumbers"},
        {"Pushn", "gi", 4, "nnNumbers"},   {"Pushb", "bed", 8, "bbNumbers"},
        {"Pushgt", "gt", 5, "ggNumbers"},  {"Pushbh", "bh", 3, "hhNumbers"},
        {"Pushcn", "cn", 5, "ccnNumbers"}, {"Pushsg", "sg", 4, "ssgNumbers"},
        {"Pushsn", "sn", 5, "ssnNumbers"}, {"Pushco", "co", 3, "cocoNumbers"},
    };
    static std::vector<std::string> names;  // keeps the generated handler names alive
    // The buttons hold views into these strings, and a reallocation would move short strings and
    // leave the views dangling. The table generates 46 names; raise the reserve before the total
    // passes 64.
    names.reserve(64);
    for (const Many& m : many)
      for (int n = 1; n <= m.wheels; ++n) {
        names.push_back(std::string(m.prefix) + std::to_string(n));
        b.push_back({names.back(), m.set, n - 1, m.checker});
      }
    return b;
  }();
  return buttons;
}

const std::vector<PanelHandler>& lockPanelHandlers() {
  static const std::vector<PanelHandler> panels = {
      {"Pushcabilock", "cabilockBig", true},
      {"Pushstairlock", "stairlockBig", true},
      {"Pushovenlock", "ovenlockBig", true},
      {"Pushbedlock", "bedlockBig", true},
      {"Pushcardlock", "cardlockBig", true},
      {"Pushbathlock", "bathlockBig", true},
      {"Pushcanelock", "canelockBig", true},
      {"Pushbathcabilock", "bathcabilockBig", true},
      {"Pushsnowgiftlock", "snowgiftlockBig", true},
      {"Pushcocoalock", "cocoalockBig", true},
      {"Pushcabilockclose", "cabilockBig", false},
      {"Pushflowerlockclose", "flowerlockBig", false},
      {"Pushstairlockclose", "stairlockBig", false},
      {"Pushovenlockclose", "ovenlockBig", false},
      {"Pushbedlockclose", "bedlockBig", false},
      {"Pushcardlockclose", "cardlockBig", false},
      {"Pushbathlockclose", "bathlockBig", false},
      {"Pushcanelockclose", "canelockBig", false},
      {"Pushbathcabilockclose", "bathcabilockBig", false},
      {"Pushsnowgiftlockclose", "snowgiftlockBig", false},
      {"Pushcocoalockclose", "cocoalockBig", false},
  };
  return panels;
}

// A linear search through every lock's sets. Null means the set belongs to no lock, in which case
// turnWheel still turns the wheel but checks nothing.
const LockSpec* lockOfSet(std::string_view set) {
  for (const LockSpec& l : lockTable())
    for (std::string_view s : l.sets)
      if (s == set) return &l;
  return nullptr;
}

// Stops at the first problem, so the caller gets either a complete set of answers or none. The
// locks are checked in table order, and names the table doesn't know are looked for last.
std::optional<LockAnswers> parseLockAnswers(const std::string& text, std::string& error) {
  nlohmann::json doc;
  if (!parseJson(text, doc, error)) return std::nullopt;
  if (!doc.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  LockAnswers answers;
  for (const LockSpec& lock : lockTable()) {
    std::string name(lock.name);
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_array()) {
      error = "lock '" + name + "' has no list of wheel values";
      return std::nullopt;
    }
    // Wheel order: every wheel of the first set, then the next set's, as the lock lists them.
    std::vector<int> ranges;
    // Collects one limit per wheel: a set of 2 wheels with 10 pictures followed by a set of 1
    // wheel with 4 gives 10, 10, 4.
    for (std::string_view set : lock.sets) {
      int wheels = GameManager::wheelCount(set);
      for (int w = 0; w < wheels; ++w) ranges.push_back(GameManager::pictureCount(set));
    }
    // The sizes must match before the loop below, which indexes the JSON list by the positions in
    // ranges.
    if (it->size() != ranges.size()) {
      error = "lock '" + name + "' needs " + std::to_string(ranges.size()) + " wheel values, has " +
              std::to_string(it->size());
      return std::nullopt;
    }
    std::vector<int> values;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      const auto& v = (*it)[i];
      // Compared as written: a number beyond int would wrap into range when converted first.
      if (!v.is_number_integer() || v < 0 || v >= ranges[i]) {
        error = "lock '" + name + "' wheel " + std::to_string(i + 1) + " must be 0 to " +
                std::to_string(ranges[i] - 1);
        return std::nullopt;
      }
      values.push_back(v.get<int>());
    }
    answers[name] = std::move(values);
  }
  // By now answers holds exactly the table's lock names, so a key missing from it is one the table
  // doesn't list.
  for (const auto& [key, _] : doc.items())
    if (!answers.count(key)) {
      error = "'" + key + "' is no lock of the game";
      return std::nullopt;
    }
  return answers;
}

// The lambdas keep references to table rows, which works because both tables are static and never
// change after they are built. The cast needs every Behaviour passed in to be a GameManager, so
// these entries belong in its handler list alone.
void addLockHandlers(std::vector<HandlerEntry>& handlers) {
  for (const WheelButton& w : wheelButtons())
    handlers.push_back({std::string(w.handler), [&w](Behaviour& b) {
                          auto& gm = static_cast<GameManager&>(b);
                          // The turn comes before the click, so a turn that opens a lock starts
                          // the unlock sound first.
                          gm.turnWheel(w.set, w.wheel);
                          gm.Click->playOneShot();
                        }});
  for (const PanelHandler& p : lockPanelHandlers())
    handlers.push_back({std::string(p.handler), [&p](Behaviour& b) {
                          static_cast<GameManager&>(b).object(p.panel)->setActive(p.opens);
                        }});
}

// A file that can't be opened leaves the text empty, which is no JSON object, so it is reported
// and handled like a malformed one.
void GameManager::loadLockAnswers() {
  std::ifstream in(engine().content().levels() / "locks.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto answers = parseLockAnswers(text.str(), error);
  if (!answers) {
    engine().log().write("content/levels/locks.json: " + error + "; no lock can open");
    // With no answers, turnWheel still moves the wheels but returns before applying any effects.
    answers_.clear();
    return;
  }
  answers_ = std::move(*answers);
}

void GameManager::turnWheel(std::string_view set, int wheel) {
  WheelSetRef ref = wheelSet(set);
  // These are references to the GameManager's own fields, reached through the member pointers in
  // ref, so the step below changes the stored wheel value itself.
  auto& values = this->*ref.numbers;
  auto& wheels = this->*ref.lock;
  const auto& pictures = this->*ref.pictures;
  if (wheel < 0 || wheel >= static_cast<int>(values.size())) return;
  values[wheel] += 1;
  // Wraps past the last picture: with 10 pictures, 9 goes to 0.
  if (values[wheel] >= ref.pictureCount) values[wheel] = 0;
  const int v = values[wheel];
  // A missing wheel object or picture skips only the drawing; the number has already moved and
  // still counts towards the answer.
  if (GameObject* w = wheels[wheel]; w && v < static_cast<int>(pictures.size()))
    if (auto* img = w->get<Image>()) img->setPicture(pictures[v]);

  const LockSpec* lock = lockOfSet(set);
  if (!lock) return;
  // The lock is compared only on a turn, so gaining the key while the wheels already show the
  // answer opens nothing until a later turn lands on it again.
  if (!lock->precondition.empty() && !engine().store().hasKey(std::string(lock->precondition)))
    return;
  auto answer = answers_.find(lock->name);
  if (answer == answers_.end()) return;
  // i runs on across the sets instead of restarting: if the first set has 2 wheels, the second
  // set's first wheel is compared with answer 2. The first mismatch ends the turn without opening.
  std::size_t i = 0;
  for (std::string_view s : lock->sets)
    for (std::int32_t value : this->*wheelSet(s).numbers)
      if (i >= answer->second.size() || value != answer->second[i++]) return;
  apply(lock->opens);
  using U = LockSpec::UnlockSound;
  // OnlyFromSet looks at the set just turned: the cabinet sounds when its last turn was on "cabi2"
  // and opens without this sound when it was on another set.
  if (lock->unlockSound == U::Every ||
      (lock->unlockSound == U::OnlyFromSet && set == lock->unlockSet))
    Unlock->playOneShot();
}

}  // namespace fv
