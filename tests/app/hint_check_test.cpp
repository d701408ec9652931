/*
 * Checks the hint list against broken references, comparing whole lists of findings, order
 * included. ShippedHints loads the shipped JSON and builds a small scene with a few named objects;
 * a case changes the JSON through step() or remove(), and check() then hands the text to
 * checkHintText. The last test writes a broken list into a copy of the content and expects
 * checkContent to report it too.
 */
#include "app/hint_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/content_check.h"

namespace fv {
namespace {

using nlohmann::json;

// The shipped hints, which a case may break, and a main scene with the objects they name.
struct ShippedHints {
  json doc;
  Scene scene{"FROSTVALE"};

  ShippedHints() {
    std::ifstream in(std::string(FV_SOURCE_DIR) + "/content/levels/hints.json");
    doc = json::parse(in);
    for (const char* name : {"Roombonus", "Roomparty", "Roomback", "fullglow"})
      scene.index(scene.root().addChild(std::make_unique<GameObject>(scene, name)));
  }
  // The reference points into doc, so it is good only until steps are added or removed. An unknown
  // id throws, which fails the test rather than letting a case change nothing.
  json& step(const std::string& id) {
    for (auto& s : doc["steps"])
      if (s["id"] == id) return s;
    throw std::runtime_error("no step " + id);
  }
  void remove(const std::string& id) {
    auto& steps = doc["steps"];
    for (auto it = steps.begin(); it != steps.end(); ++it)
      if ((*it)["id"] == id) {
        // Erasing invalidates the iterator, so the loop must not go on.
        steps.erase(it);
        return;
      }
  }
  std::vector<std::string> check() {
    std::vector<std::string> out;
    checkHintText(doc.dump(), "content/levels/hints.json", scene, out);
    return out;
  }
};

TEST(HintCheck, TheShippedHintsCoverTheWholeChain) {
  ShippedHints h;
  EXPECT_EQ(h.check(), std::vector<std::string>{});
}

TEST(HintCheck, EachBrokenReferenceIsOneFindingNamingTheStep) {
  struct Case {
    const char* what;
    std::function<void(ShippedHints&)> breakIt;
    std::vector<std::string> findings;
  };
  const std::string f = "content/levels/hints.json: ";
  // One change can break several links. When 'pot' ends "Gotpan" instead of "Gotpot", the new key
  // is unknown, 'waterpot' needs a key no earlier step ends, and the chain has no step for
  // "Gotpot": three findings, in that order.
  const std::vector<Case> cases = {
      {"an unknown key needed",
       [](ShippedHints& h) { h.step("pot")["needs"] = {"Gotcabinett"}; },
       {f + "step 'pot': needs \"Gotcabinett\", which is no progress key"}},
      {"an unknown key ended",
       [](ShippedHints& h) { h.step("pot")["ends"] = "Gotpan"; },
       {f + "step 'pot': ends \"Gotpan\", which is no progress key",
        f + "step 'waterpot': needs \"Gotpot\", which no earlier step ends",
        f + "no step ends \"Gotpot\", so a player stuck before it gets no hint"}},
      {"a chain key no step ends",
       [](ShippedHints& h) { h.remove("fan"); },
       {f + "no step ends \"Gotfan\", so a player stuck before it gets no hint"}},
      {"a step out of order",
       [](ShippedHints& h) { h.step("greenlid")["needs"] = {"Gotglobe"}; },
       {f + "step 'greenlid': needs \"Gotglobe\", which no earlier step ends"}},
      {"a key ended twice",
       [](ShippedHints& h) { h.step("fan")["ends"] = "Gotphoto"; },
       {f + "step 'fan': ends \"Gotphoto\", which an earlier step ends already",
        f + "no step ends \"Gotfan\", so a player stuck before it gets no hint"}},
      {"an unknown object",
       [](ShippedHints& h) { h.step("feast")["doneWhenShown"] = {"fullglo"}; },
       {f + "step 'feast': is done when 'fullglo' shows, but no object has that name"}},
      {"a step without its three hints",
       [](ShippedHints& h) { h.step("feast")["ja"].erase(2); },
       {f + "step 'feast': \"en\" and \"ja\" must each hold three hints"}},
  };
  for (const auto& c : cases) {
    ShippedHints h;
    c.breakIt(h);
    EXPECT_EQ(h.check(), c.findings) << c.what;
  }
}

TEST(HintCheck, TheContentCheckRunsIt) {
  namespace fs = std::filesystem;
  const fs::path base = fs::temp_directory_path() / ("fv_hint_check_" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::create_directories(base);
  fs::copy(fs::path(FV_SOURCE_DIR) / "content", base / "content", fs::copy_options::recursive);
  ShippedHints h;
  // The same change as the first case above, so the finding must be the same, and the rest of the
  // copied content must add none.
  h.step("pot")["needs"] = {"Gotcabinett"};
  std::ofstream(base / "content/levels/hints.json") << h.doc.dump();
  int scenes = 0;
  auto findings = checkContent(base / "content", fs::path(FV_SOUNDS_DIR), scenes);
  // The findings no longer need the folder, so it goes before they are compared.
  fs::remove_all(base);
  EXPECT_EQ(findings,
            std::vector<std::string>{
                "content/levels/hints.json: step 'pot': needs \"Gotcabinett\", which is no "
                "progress key"});
}

}  // namespace
}  // namespace fv
