/*
 * Breaks copies of the shipped content one rule at a time and checks the findings that
 * checkContent returns. Each case builds a ContentCopy in the temp folder, changes a JSON field,
 * file or link below its root, and then runs the check on that root. Content of the kind the
 * loader refuses is also given to the real game binary, whose exit code and stderr must show the
 * same refusal. Edits must come before check() or runGame(), and the copy's destructor deletes it
 * together with what the game run wrote beside it.
 */
#include "app/content_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/content_budget.h"

namespace fv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content that a case may break.
class ContentCopy {
 public:
  // The folder name holds the process id and the running test's name, so tests in parallel
  // processes do not share a folder. A copy can only be built inside a running test, and two at
  // once in one test would take the same path, so the loops destroy one before building the next.
  ContentCopy() {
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
      // A file without the name is left unwritten, and the search ends at the first file that has
      // it. Directory order is unspecified, so a name used in several files could be changed in
      // any one of them.
      json doc = json::parse(std::ifstream(entry.path()));
      if (visit(doc, name, change)) {
        std::ofstream(entry.path()) << doc.dump(1);
        return;
      }
    }
    // Ends this function only, not the calling test; the unchanged content then also fails the
    // caller's demand for one finding.
    FAIL() << "no object " << name;
  }

  std::vector<std::string> check() {
    int scenes = 0;
    return checkContent(root, fs::path(FV_SOUNDS_DIR), scenes);
  }

  fs::path root;

 private:
  static bool visit(json& j, const std::string& name, const std::function<void(json&)>& change) {
    if (j.is_object()) {
      // An object is tested before its children, so an outer match wins over one nested in it, and
      // true stops the whole walk after one change.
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
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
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
    ContentCopy copy;
    copy.editObject(c.object, c.change);
    auto findings = copy.check();
    // Exactly one finding means the rule was caught and the change set off no other rule. A
    // failure here also ends the loop, so later cases do not run.
    ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "none" : findings[0]);
    EXPECT_EQ(findings[0], c.expected);
  }
}

TEST(ContentCheck, LockAnswersNeedOneValuePerWheelInRange) {
  ContentCopy c;
  json answers = json::parse(std::ifstream(c.root / "levels" / "locks.json"));
  // Five values, of which only the last, 5, is outside 0 to 4, so the first four must pass without
  // a finding of their own.
  answers["stair"] = json::array({0, 1, 2, 3, 5});
  std::ofstream(c.root / "levels" / "locks.json") << answers.dump();
  auto findings = c.check();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0], "content/levels/locks.json: lock 'stair' wheel 5 must be 0 to 4");
}

// What a run of the game on that content says: its exit code and what it wrote to stderr.
struct GameRun {
  int code = -1;
  std::string err;
};

// Starts the game headless on the content, in the given scene, through a one-line script.
GameRun runGame(const fs::path& content, const std::string& scene) {
  // The parent of the content folder is the copy's own base folder, so the script, saves and error
  // text stay out of the checked content and vanish with the copy.
  const fs::path work = content.parent_path();
  std::ofstream(work / "start.fvs") << "expect scene " << scene << "\n";
  // Paths are quoted for the shell but the scene name is not, so it must be one plain word. Only
  // stderr is kept, since the refusal is looked for there.
  const std::string command = std::string(FV_FROSTVALE_BIN) + " --headless --content '" +
                              content.string() + "' --save-dir '" + (work / "save").string() +
                              "' --scene " + scene + " --script '" + (work / "start.fvs").string() +
                              "' 2>'" + (work / "err.txt").string() + "' >/dev/null";
  GameRun run;
  const int status = std::system(command.c_str());
  // WEXITSTATUS has meaning only after a normal exit. Any other end gives -1, which still counts
  // as non-zero for the caller.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(work / "err.txt");
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return run;
}

// Edits one scene file of the copy as JSON.
void editScene(const fs::path& root, const std::string& file, const std::function<void(json&)>& f) {
  json doc = json::parse(std::ifstream(root / "scenes" / file));
  f(doc);
  std::ofstream(root / "scenes" / file) << doc.dump(1);
}

// An SVG picture of `count` copies of one element.
std::string svgOf(const std::string& element, std::size_t count) {
  // The root adds one element to the count: 20001 copies make 20002 elements. In the size case the
  // copied text is an XML comment of 13 bytes, and 2097152 / 12 + 1 = 174763 copies make 2271919
  // bytes, over the limit without adding an element.
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
  for (std::size_t i = 0; i < count; ++i) svg += element;
  return svg + "</svg>";
}

// Content the game cannot start with, or should not: the checker finds it through the loader
// the game uses, and the game, started in that scene, refuses it with the same words rather than
// running on, crashing or spending seconds and gigabytes.
TEST(ContentCheck, TheCheckerAndTheGameRefuseTheSameBrokenContent) {
  struct Case {
    const char* what;
    const char* scene;  // the scene the game is started in
    std::function<void(const fs::path&)> breakIt;
    const char* expected;  // in one finding, and in what the game says
  };
  const auto setTitle = [](const std::string& key, json value) {
    // Key and value are captured by copy because the returned function runs after setTitle has
    // returned. The inner lambda may capture by reference, as it is used only during the editScene
    // call.
    return [key, value](const fs::path& root) {
      editScene(root, "TitleScene.json", [&](json& d) { d[key] = value; });
    };
  };
  const auto onObject = [](const std::string& key, json value) {
    return [key, value](const fs::path& root) {
      editScene(root, "TitleScene.json", [&](json& d) { d["objects"][1][key] = value; });
    };
  };
  const auto artFile = [](const std::string& text) {
    return [text](const fs::path& root) {
      std::ofstream(root / "art" / "title" / "title_bg.svg") << text;
    };
  };
  const Case cases[] = {
      {"a scene named by a number", "TitleScene", setTitle("scene", 5), "the number 5"},
      {"no title scene", "TitleScene",
       [](const fs::path& root) { fs::remove(root / "scenes" / "TitleScene.json"); },
       "content/scenes/TitleScene.json: no such scene file"},
      {"a title with no objects", "TitleScene",
       [](const fs::path& root) {
         editScene(root, "TitleScene.json", [](json& d) {
           d["objects"] = json::array();
           d.erase("include");
         });
       },
       "content/scenes/TitleScene.json: the scene has no objects"},
      {"a toggle that is a number", "TitleScene", onObject("toggle", 3),
       "\"toggle\" must be an object, not the number 3"},
      {"an image that is a string", "TitleScene", onObject("image", "title/title_bg.svg"),
       "\"image\" must be an object, not a string of 18 bytes"},
      {"a sprite that is a list", "TitleScene", onObject("sprite", json::array({1, 2})),
       "\"sprite\" must be an object, not an array of 2 items"},
      {"an animation that is true", "TitleScene", onObject("animation", true),
       "\"animation\" must be an object, not true"},
      {"a picture that links out of the art folder", "TitleScene",
       [](const fs::path& root) {
         fs::remove(root / "art" / "title" / "title_bg.svg");
         fs::create_symlink("/etc/passwd", root / "art" / "title" / "title_bg.svg");
       },
       "picture 'title/title_bg.svg' leads out of the art folder"},
      {"a scene nested too deep", "TitleScene",
       [](const fs::path& root) {
         // The brackets are never closed, so the text is bad JSON as well. The expected words
         // require the depth limit to stop the reader before it gets to that error.
         std::ofstream(root / "scenes" / "TitleScene.json")
             << "{\"scene\": \"TitleScene\", \"comment\": " << std::string(100000, '[') << "}";
       },
       "content/scenes/TitleScene.json: nested deeper than"},
      {"a scene file over its budget", "TitleScene",
       [](const fs::path& root) {
         // Appending spaces keeps the JSON valid, so size is the only fault: the shipped bytes
         // plus a full budget of blanks exceed the budget.
         std::ofstream(root / "scenes" / "TitleScene.json", std::ios::app)
             << std::string(ContentBudget::kSceneBytes, ' ');
       },
       "a scene file may have"},
      {"a picture of too many elements", "TitleScene",
       artFile(svgOf("<rect width=\"1\" height=\"1\"/>", ContentBudget::kSvgElements + 1)),
       "elements, more than the 20000 a picture may have"},
      {"a picture of too many gradient stops", "TitleScene",
       artFile(svgOf("<stop offset=\"0\"/>", ContentBudget::kSvgGradientStops + 1)),
       "gradient stops, more than the 1000 a picture may have"},
      // Only a lock wheel's later face: the loader checks what behaviours will show as well.
      {"a wheel face of too many elements", "FROSTVALE",
       [](const fs::path& root) {
         std::ofstream(root / "art" / "wheels" / "pips_3.svg")
             << svgOf("<path d=\"M0 0h1\"/>", ContentBudget::kSvgElements + 1);
       },
       "picture 'wheels/pips_3.svg' has 20002 elements"},
      {"a picture over its size", "TitleScene",
       artFile(svgOf("<!-- snow -->", ContentBudget::kSvgBytes / 12 + 1)),
       "bytes, more than the 2097152 a picture may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ContentCopy copy;
    c.breakIt(copy.root);
    const auto findings = copy.check();
    const auto found = std::find_if(findings.begin(), findings.end(), [&](const std::string& f) {
      return f.find(c.expected) != std::string::npos;
    });
    EXPECT_NE(found, findings.end()) << (findings.empty() ? "no finding" : findings.front());
    const GameRun game = runGame(copy.root, c.scene);
    EXPECT_NE(game.code, 0);
    EXPECT_NE(game.err.find(c.expected), std::string::npos) << game.err;
    // A refusal has to stay short even when the broken file is huge, such as the scene with 100000
    // brackets.
    EXPECT_LT(game.err.size(), 2000u) << "the game repeats the file";
  }
}

// A link in the art folder that no scene uses yet still may not lead out of it.
TEST(ContentCheck, NoLinkInTheArtFolderLeadsOutOfIt) {
  ContentCopy copy;
  fs::create_symlink("/etc/passwd", copy.root / "art" / "title" / "spare.svg");
  // A relative link is resolved from its own folder, so this one stays inside the art folder and
  // must give no finding.
  fs::create_symlink("title_bg.svg", copy.root / "art" / "title" / "same.svg");
  const auto findings = copy.check();
  // When this fails on a list that is not empty, the list has two entries or more, so index 1
  // exists.
  ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "none" : findings[1]);
  EXPECT_EQ(findings[0], "content/art/title/spare.svg: a link that leads out of the art folder");
}

}  // namespace
}  // namespace fv
