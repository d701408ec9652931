#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fv {

// One step of the game as the hints see it: what must be done before it, what marks it done,
// and three hints per language, from a nudge to the answer.
struct HintStep {
  std::string id;
  // Progress keys that must all exist before the step can be taken.
  std::vector<std::string> needs;
  // The progress key the step writes, or empty for a step that writes none.
  std::string ends;
  // For a step that writes no key: it is done while any of these objects is active.
  std::vector<std::string> doneWhenShown;
  std::array<std::string, 3> en;
  std::array<std::string, 3> ja;
};

// The hints of the whole game: the steps in the order a player meets them, and the line shown
// once every step is done.
struct HintBook {
  std::vector<HintStep> steps;
  std::string doneEn;
  std::string doneJa;

  // The first step that is open: every key it needs exists and it is not done. Null when none.
  const HintStep* openStep(const std::function<bool(const std::string&)>& hasKey,
                           const std::function<bool(const std::string&)>& isActive) const;
};

// Reads the hints' level data. A file of the wrong shape gives null and one sentence in `error`
// naming the step and the problem.
std::optional<HintBook> parseHintBook(const std::string& text, std::string& error);

}  // namespace fv
