#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "game/effects.h"

namespace fv {

// A combination lock: its wheel sets in wheel order, the key that must exist before it can
// open, what opening it does, and which of its checkers play the unlock sound.
struct LockSpec {
  std::string_view name;  // its entry in the level data ("cabinet")
  std::vector<std::string_view> sets;
  std::string_view precondition;  // empty: none
  Effects opens;
  enum class UnlockSound { None, Every, OnlyFromSet } unlockSound;
  std::string_view unlockSet = {};  // for OnlyFromSet
};

// One wheel button: which set it turns, which wheel of the set, through which checker.
struct WheelButton {
  std::string_view handler;
  std::string_view set;
  int wheel;
  std::string_view checker;
};

// A lock panel's open or close handler.
struct PanelHandler {
  std::string_view handler;
  std::string_view panel;
  bool opens;
};

const std::vector<LockSpec>& lockTable();
const std::vector<WheelButton>& wheelButtons();
const std::vector<PanelHandler>& lockPanelHandlers();
// The lock a wheel set belongs to.
const LockSpec* lockOfSet(std::string_view set);

// The answers of the locks: one value per wheel, in the wheel order of the lock's sets.
using LockAnswers = std::map<std::string, std::vector<int>, std::less<>>;
// Reads the level data's answers; checks that every lock has one value per wheel, in range.
// On a problem returns nullopt with one line in `error` naming the lock and what is wrong.
std::optional<LockAnswers> parseLockAnswers(const std::string& text, std::string& error);

}  // namespace fv
