/*
 * Breaks a private copy of the shipped content in one place at a time and expects the checker to
 * report exactly that fault in exact words. ContentCopy makes the copy and removes it again,
 * editObject changes one scene object, and check() runs the checker over the result. The untouched
 * copy must give no findings, which is what lets the other tests expect exactly one.
 */
#include "app/content_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace fv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content that a case may break.
class ContentCopy {
 public:
  ContentCopy() {
    // The process id and the test's name keep parallel runs apart. Two copies alive within one
    // test would share this path, and the second would wipe the first.
    base_ = fs::temp_directory_path() /
            ("fv_check_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    root = base_ / "content";
    fs::create_directories(root);
    fs::copy(fs::path(FV_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
  }
  ~ContentCopy() { fs::remove_all(base_); }

  // Changes the first object of that name in any scene file of the main scene.
  void editObject(const std::string& name, const std::function<void(json&)>& change) {
    for (const auto& entry : fs::directory_iterator(root / "scenes")) {
      json doc = json::parse(std::ifstream(entry.path()));
      if (visit(doc, name, change)) {
        // Only the file that held the object is written back, and the search ends there. Directory
        // order is unspecified, so the name should occur in one file alone.
        std::ofstream(entry.path()) << doc.dump(1);
        return;
      }
    }
    FAIL() << "no object " << name;
  }

  std::vector<std::string> check() {
    // The checker also reports a scene count through this reference; these tests do not use it.
    int scenes = 0;
    return checkContent(root, fs::path(FV_SOUNDS_DIR), scenes);
  }

  fs::path root;

 private:
  // Searches depth first and tests an object before its children. It returns true at the first
  // match, so later objects of the same name stay unchanged.
  static bool visit(json& j, const std::string& name, const std::function<void(json&)>& change) {
    if (j.is_object()) {
      if (j.contains("name") && j["name"] == name) {
        change(j);
        return true;
      }
      for (auto& [k, v] : j.items())
        if (visit(v, name, change)) return true;
    } else if (j.is_array()) {
      for (auto& v : j)
        if (visit(v, name, change)) return true;
    }
    return false;
  }
  fs::path base_;
};

TEST(ContentCheck, TheShippedContentIsClean) {
  ContentCopy c;
  auto findings = c.check();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(findings.empty()) << findings.front();
}

TEST(ContentCheck, EachBrokenRuleIsOneFindingNamingTheObjectAndTheRule) {
  struct Case {
    const char* what;
    const char* object;
    std::function<void(json&)> change;
    const char* expected;
  };
  const Case cases[] = {
      {"two views shown", "Room2", [](json& o) { o["active"] = true; },
       "FROSTVALE: 'Views': exactly one view must be shown at the start, found 2"},
      {"a tile showing both states", "OP3", [](json& o) { o["active"] = true; },
       "FROSTVALE: 'A3': a switch tile must show exactly one of its two objects"},
      {"the mute switch auto-saved", "mutebtn", [](json& o) { o["autosave"] = true; },
       "FROSTVALE: 'mutebtn': the mute switch must not be auto-saved"},
      {"half the music trio auto-saved", "BGMonbtn", [](json& o) { o["autosave"] = true; },
       "FROSTVALE: 'BGMPanel': BGMPanel, BGMonbtn and BGMoffbtn are auto-saved all three or none"},
      {"a wheel not on picture 0", "stwheel2",
       [](json& o) { o["image"]["picture"] = "wheels/pips_3.svg"; },
       "FROSTVALE: 'stwheel2': a wheel image must start on picture 0 of its set"},
      {"a small hotspot", "mutebtn",
       [](json& o) {
         // The width of 60 is under the minimum of 80 while the height of 96 is enough: one short
         // side breaks the rule.
         o["size"] = json::array({60, 96});
       },
       "FROSTVALE: 'mutebtn': every hotspot must be at least 80 x 80 (is 60 x 96)"},
      {"a wall arrow on the wrong wall", "Push1Rbtn",
       [](json& o) { o["button"]["onClick"] = "GameManager.Push2R"; },
       "FROSTVALE: 'Push1Rbtn': the button of Push2R must lie inside a view that its handler "
       "hides"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new copy, removed at the end of its pass, so faults do not add up.
    ContentCopy copy;
    copy.editObject(c.object, c.change);
    auto findings = copy.check();
    // Exactly one finding also proves that the edit did not set off a second rule, and it makes
    // findings[0] valid below.
    ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "none" : findings[0]);
    EXPECT_EQ(findings[0], c.expected);
  }
}

TEST(ContentCheck, LockAnswersNeedOneValuePerWheelInRange) {
  ContentCopy c;
  json answers = json::parse(std::ifstream(c.root / "levels" / "locks.json"));
  // The first four values are in range and the last is not. Wheels are counted from 1 in the
  // message, so the value at index 4 is reported as wheel 5.
  answers["stair"] = json::array({0, 1, 2, 3, 5});
  std::ofstream(c.root / "levels" / "locks.json") << answers.dump();
  auto findings = c.check();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0], "content/levels/locks.json: lock 'stair' wheel 5 must be 0 to 4");
}

}  // namespace
}  // namespace fv
