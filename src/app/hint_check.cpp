/*
 * Checks the hint steps' data against the progress keys the game writes and the objects of its
 * main scene, listing each broken rule as one line. checkHintSteps reads the file and hands its
 * text to checkHintText, which parses it and walks the steps in order, gathering the keys ended so
 * far. Findings are appended to the caller's list, which is not cleared first.
 */
#include "app/hint_check.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include "game/hint_book.h"
#include "game/progress_keys.h"

namespace fv {

namespace {

constexpr std::string_view kFile = "levels/hints.json";

// The keys of the scene flow: a game started, the menu opened, the opening seen, the dollar
// handed over. No hint leads to them.
constexpr std::string_view kFlowKeys[] = {"Gotgamestart", "Gotmenu", "Gotopening", "Gotdollar2"};

bool isFlowKey(std::string_view key) {
  for (std::string_view k : kFlowKeys)
    if (k == key) return true;
  return false;
}

// Every progress key the game writes: those echoed at the main scene's start, and the three it
// leaves out of the echo.
std::set<std::string, std::less<>> progressKeys() {
  std::set<std::string, std::less<>> keys(kStartupEchoKeys.begin(), kStartupEchoKeys.end());
  for (const char* k : {"Gotopening", "Gotdollar", "Gotsetknit"}) keys.insert(k);
  return keys;
}

}  // namespace

void checkHintText(const std::string& text, const std::string& file, Scene& mainScene,
                   std::vector<std::string>& out) {
  std::string error;
  auto book = parseHintBook(text, error);
  if (!book) {
    // Text that does not parse gives this one finding, as there are no steps to check.
    out.push_back(file + ": " + error);
    return;
  }
  const auto keys = progressKeys();
  std::set<std::string> ended;
  // The order of the steps matters: a step's needs are looked up before its own end joins the set,
  // so ending a key does not satisfy the same step's need for it.
  for (const HintStep& step : book->steps) {
    auto finding = [&](const std::string& rule) {
      out.push_back(file + ": step '" + step.id + "': " + rule);
    };
    for (const auto& key : step.needs) {
      if (!keys.count(key))
        finding("needs \"" + key + "\", which is no progress key");
      else if (!ended.count(key) && !isFlowKey(key))
        finding("needs \"" + key + "\", which no earlier step ends");
    }
    if (!step.ends.empty()) {
      // An unknown key is reported and kept out of the set. For a known one, insert's second is
      // false when an earlier step has already put it in.
      if (!keys.count(step.ends))
        finding("ends \"" + step.ends + "\", which is no progress key");
      else if (!ended.insert(step.ends).second)
        finding("ends \"" + step.ends + "\", which an earlier step ends already");
    }
    for (const auto& name : step.doneWhenShown)
      if (!mainScene.find(name))
        finding("is done when '" + name + "' shows, but no object has that name");
  }
  for (const auto& key : keys)
    if (!isFlowKey(key) && !ended.count(key))
      out.push_back(file + ": no step ends \"" + key +
                    "\", so a player stuck before it gets no hint");
}

void checkHintSteps(const std::filesystem::path& content, Scene& mainScene,
                    std::vector<std::string>& out) {
  const std::string file = content.filename().string() + "/" + std::string(kFile);
  std::ifstream in(content / kFile, std::ios::binary);
  if (!in) {
    out.push_back(file + ": cannot be read");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  checkHintText(text.str(), file, mainScene, out);
}

}  // namespace fv
