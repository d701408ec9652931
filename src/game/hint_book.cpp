/*
 * Turns a JSON text into an ordered list of hint steps and picks the step a player is currently
 * on. Parsing is all or nothing: the first bad entry fills the error text and no book is returned,
 * so the lookup can rely on the checks made here. The lookup keeps no progress itself; it asks the
 * two callbacks it is given on each call.
 */
#include "game/hint_book.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/json_read.h"

namespace fv {

namespace {

using nlohmann::json;

// An empty array passes, but an empty string in it does not. On failure, out may already hold the
// earlier strings.
bool readStrings(const json& v, std::vector<std::string>& out) {
  if (!v.is_array()) return false;
  for (const auto& s : v) {
    if (!s.is_string() || s.get<std::string>().empty()) return false;
    out.push_back(s.get<std::string>());
  }
  return true;
}

// Collects into a temporary list so that out is written only when there are exactly three texts.
bool readThree(const json& v, std::array<std::string, 3>& out) {
  std::vector<std::string> lines;
  if (!readStrings(v, lines) || lines.size() != out.size()) return false;
  std::copy(lines.begin(), lines.end(), out.begin());
  return true;
}

}  // namespace

// List order is priority: the first step whose needs are all held and that is not done wins. A
// step without needs is ready at once. The pointer refers into steps, so changing that list can
// invalidate it; null means no step is open.
const HintStep* HintBook::openStep(const std::function<bool(const std::string&)>& hasKey,
                                   const std::function<bool(const std::string&)>& isActive) const {
  for (const HintStep& step : steps) {
    bool ready = true;
    for (const auto& key : step.needs) ready = ready && hasKey(key);
    if (!ready) continue;
    bool done = !step.ends.empty() && hasKey(step.ends);
    // One active object from the list is enough to finish the step.
    for (const auto& name : step.doneWhenShown) done = done || isActive(name);
    if (!done) return &step;
  }
  return nullptr;
}

std::optional<HintBook> parseHintBook(const std::string& text, std::string& error) {
  json doc;
  std::string problem;
  if (!parseJson(text, doc, problem) || !doc.is_object()) {
    error = problem.empty() ? "not a JSON object" : problem;
    return std::nullopt;
  }
  HintBook book;
  const json& done = doc.value("done", json::object());
  // A missing text falls back to a JSON null, so it fails the same test as one of the wrong type.
  if (!done.is_object() || !done.value("en", json()).is_string() ||
      !done.value("ja", json()).is_string()) {
    error = "\"done\" needs an \"en\" and a \"ja\" text";
    return std::nullopt;
  }
  book.doneEn = done["en"].get<std::string>();
  book.doneJa = done["ja"].get<std::string>();
  const json& steps = doc.value("steps", json());
  if (!steps.is_array() || steps.empty()) {
    error = "\"steps\" must be a list of steps";
    return std::nullopt;
  }
  std::set<std::string> ids;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const json& s = steps[i];
    std::string where = "step " + std::to_string(i + 1);
    if (!s.is_object() || !s.value("id", json()).is_string() ||
        s["id"].get<std::string>().empty()) {
      error = where + ": needs an \"id\"";
      return std::nullopt;
    }
    HintStep step;
    step.id = s["id"].get<std::string>();
    where = "step '" + step.id + "'";
    if (!ids.insert(step.id).second) {
      error = where + ": the id is used twice";
      return std::nullopt;
    }
    if (!readStrings(s.value("needs", json::array()), step.needs)) {
      error = where + ": \"needs\" must be a list of keys";
      return std::nullopt;
    }
    if (s.contains("ends")) {
      if (!s["ends"].is_string() || s["ends"].get<std::string>().empty()) {
        error = where + ": \"ends\" must be a key";
        return std::nullopt;
      }
      step.ends = s["ends"].get<std::string>();
    }
    if (!readStrings(s.value("doneWhenShown", json::array()), step.doneWhenShown)) {
      error = where + ": \"doneWhenShown\" must be a list of object names";
      return std::nullopt;
    }
    // Equal emptiness means both or neither were given. With "ends" set and no object names, false
    // == true lets the step through.
    if (step.ends.empty() == step.doneWhenShown.empty()) {
      error = where + ": needs either \"ends\" or \"doneWhenShown\", not both";
      return std::nullopt;
    }
    if (!readThree(s.value("en", json()), step.en) || !readThree(s.value("ja", json()), step.ja)) {
      error = where + ": \"en\" and \"ja\" must each hold three hints";
      return std::nullopt;
    }
    book.steps.push_back(std::move(step));
  }
  return book;
}

}  // namespace fv
