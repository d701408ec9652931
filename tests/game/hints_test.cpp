#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game/hint_book.h"
#include "game/hints_seen.h"
#include "save/save_fixture.h"

namespace fv {
namespace {

namespace fs = std::filesystem;

const char* kBook = R"({"done":{"en":"All done","ja":"おしまい"},"steps":[
  {"id":"lid","ends":"Gotlid","en":["a","b","c"],"ja":["あ","い","う"]},
  {"id":"box","needs":["Gotlid"],"ends":"Gotbox","en":["a","b","c"],"ja":["あ","い","う"]},
  {"id":"shelf","ends":"Gotshelf","en":["a","b","c"],"ja":["あ","い","う"]},
  {"id":"room","needs":["Gotbox"],"doneWhenShown":["Roombonus","Roomparty"],
   "en":["a","b","c"],"ja":["あ","い","う"]}]})";

TEST(HintBook, OffersTheEarliestOpenStep) {
  std::string error;
  auto book = parseHintBook(kBook, error);
  ASSERT_TRUE(book) << error;
  struct Case {
    std::set<std::string> keys;
    std::set<std::string> shown;
    const char* step;  // null: every step is done
  };
  const Case cases[] = {
      {{}, {}, "lid"},
      // Two open steps: the one first in the file comes first, whichever was found first.
      {{"Gotlid"}, {}, "box"},
      {{"Gotshelf"}, {}, "lid"},
      {{"Gotlid", "Gotbox"}, {}, "shelf"},
      {{"Gotlid", "Gotbox", "Gotshelf"}, {}, "room"},
      {{"Gotlid", "Gotbox", "Gotshelf"}, {"Roomparty"}, nullptr},
      // A later step done out of order leaves the earlier one first.
      {{"Gotbox", "Gotshelf"}, {}, "lid"},
      // The room is not offered before the box, though it is not done.
      {{"Gotlid", "Gotshelf"}, {}, "box"},
  };
  for (const auto& c : cases) {
    const HintStep* step =
        book->openStep([&](const std::string& k) { return c.keys.count(k) > 0; },
                       [&](const std::string& n) { return c.shown.count(n) > 0; });
    EXPECT_EQ(step ? step->id : std::string("none"), c.step ? c.step : "none")
        << c.keys.size() << " keys";
  }
}

TEST(HintBook, AFileOfTheWrongShapeSaysWhichStepAndWhat) {
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "not a JSON object"},
      {R"({"steps":[]})", "\"done\" needs an \"en\" and a \"ja\" text"},
      {R"({"done":{"en":"x","ja":"y"},"steps":[{"ends":"Gota"}]})", "step 1: needs an \"id\""},
      {R"({"done":{"en":"x","ja":"y"},"steps":[{"id":"a","en":["1","2","3"],"ja":["1","2","3"]}]})",
       "step 'a': needs either \"ends\" or \"doneWhenShown\", not both"},
      {R"({"done":{"en":"x","ja":"y"},"steps":[{"id":"a","ends":"Gota","en":["1","2"],"ja":["1","2","3"]}]})",
       "step 'a': \"en\" and \"ja\" must each hold three hints"},
      {R"({"done":{"en":"x","ja":"y"},"steps":[{"id":"a","ends":"Gota","needs":"Gotb","en":["1","2","3"],"ja":["1","2","3"]}]})",
       "step 'a': \"needs\" must be a list of keys"},
      {R"({"done":{"en":"x","ja":"y"},"steps":[{"id":"a","ends":"Gota","en":["1","2","3"],"ja":["1","2","3"]},{"id":"a","ends":"Gotb","en":["1","2","3"],"ja":["1","2","3"]}]})",
       "step 'a': the id is used twice"},
  };
  for (const auto& [text, why] : cases) {
    std::string error;
    EXPECT_FALSE(parseHintBook(text, error)) << text;
    EXPECT_EQ(error, why) << text;
  }
}

// A player's data folder for the seen hints.
class SeenFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fv_hints_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir); }
  void put(const std::string& text) { std::ofstream(file) << text; }
  std::string text() const {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
  fs::path file;
  Log log;
};

TEST_F(SeenFolder, SeenHintsJoinThePlayersSettingsAndComeBackNextRun) {
  put(R"({"webUrl":"https://example.org/","hintsSeen":{"lid":1,"box":7,"shelf":"two"}})");
  {
    HintsSeen seen(file, log);
    // Counts that are not 0 to 3 are left out.
    EXPECT_EQ(seen.seen("lid"), 1);
    EXPECT_EQ(seen.seen("box"), 0);
    EXPECT_EQ(seen.seen("shelf"), 0);
    seen.markSeen("lid", 3);
    seen.markSeen("lid", 2);  // fewer than before: no change
    seen.markSeen("box", 1);
  }
  HintsSeen again(file, log);
  EXPECT_EQ(again.seen("lid"), 3);
  EXPECT_EQ(again.seen("box"), 1);
  auto doc = nlohmann::json::parse(text());
  EXPECT_EQ(doc["webUrl"], "https://example.org/");
  EXPECT_FALSE(fs::exists(dir / "settings.json.hints-new"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SeenFolder, ABrokenFileOrAFailingWriteLosesNothingAndSaysSo) {
  // A file the player broke by hand is theirs to mend: it stays as it is.
  put("{\"webUrl\": ");
  HintsSeen broken(file, log);
  broken.markSeen("lid", 1);
  EXPECT_EQ(broken.seen("lid"), 1);
  EXPECT_EQ(text(), "{\"webUrl\": ");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is not a JSON object of settings"), std::string::npos);

  // A full disk: the old file stays, the temporary file goes, the count stays for this run.
  put(R"({"hintsSeen":{"lid":1}})");
  test::FaultyOps ops;
  ops.failOnce(test::Op::Fsync, ENOSPC);
  HintsSeen full(file, log, ops);
  full.markSeen("lid", 2);
  EXPECT_EQ(full.seen("lid"), 2);
  EXPECT_EQ(text(), R"({"hintsSeen":{"lid":1}})");
  EXPECT_FALSE(fs::exists(dir / "settings.json.hints-new"));
  EXPECT_NE(log.lines().back().find("kept for this run"), std::string::npos);

  // The next change tries again, over a temporary file a killed run left behind.
  std::ofstream(dir / "settings.json.hints-new") << "half";
  full.markSeen("lid", 3);
  EXPECT_EQ(HintsSeen(file, log).seen("lid"), 3);
}

}  // namespace
}  // namespace fv
