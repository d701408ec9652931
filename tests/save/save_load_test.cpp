#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "save/save_store.h"
#include "save_fixture.h"

namespace fv {
namespace {

using test::namesStartingWith;
using test::readText;
using test::TempDir;
using test::writeText;
using Keys = std::map<std::string, bool>;

const char* const kGood =
    R"({"format": 1, "keys": {"Gotgamestart": true, "Gotpot": true},
        "scenes": {"FROSTVALE": {"Canvas/Room1": true, "Canvas/Room2": false}}})";
const Keys kGoodKeys{{"Gotgamestart", true}, {"Gotpot", true}};
const char* const kBackup = R"({"format": 1, "keys": {"Gotbackup": true}})";

// One save file on disk and what loading it must give.
struct FileCase {
  std::string name;
  std::string text;
  // The file is good: these keys load. Otherwise it is bad and `problem` is part of its line.
  bool good;
  Keys keys;
  std::string problem;
};

// The store's own file for the good keys, to cut short at several places.
std::string storeWrittenFile() {
  TempDir dir;
  Log log;
  SaveStore store(dir.path(), log);
  for (const auto& [key, value] : kGoodKeys) store.saveBool(key, value);
  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", true}, {"Canvas/Room2", false}});
  return readText(store.filePath());
}

std::vector<FileCase> fileCases() {
  std::vector<FileCase> cases = {
      {"good", kGood, true, kGoodKeys, ""},
      {"empty", "", false, {}, "the file is empty"},
      {"only_whitespace", " \n\t\n", false, {}, "not valid JSON"},
      {"garbage", std::string("\x00\x01\xff\xfe\x80 SaveFile", 14), false, {}, "not valid JSON"},
      {"invalid_utf8_key",
       "{\"format\": 1, \"keys\": {\"Got\xc3\x28\": true}}",
       false,
       {},
       "not valid JSON"},
      {"two_documents", std::string(kGood) + kGood, false, {}, "not valid JSON"},
      {"top_level_array", "[1, 2]", false, {}, "the top level is not an object"},
      {"top_level_string", "\"SaveFile\"", false, {}, "the top level is not an object"},
      {"format_missing", R"({"keys": {"Gotpot": true}})", false, {}, "\"format\" is missing"},
      {"format_2",
       R"({"format": 2, "keys": {}})",
       false,
       {},
       "\"format\" is the number 2, expected 1"},
      {"format_string",
       R"({"format": "1", "keys": {}})",
       false,
       {},
       "\"format\" is a string of 1 byte"},
      {"format_true", R"({"format": true})", false, {}, "\"format\" is true"},
      {"keys_array",
       R"({"format": 1, "keys": ["Gotpot"]})",
       false,
       {},
       "\"keys\" is not an object"},
      {"key_number",
       R"({"format": 1, "keys": {"Gotpot": 1}})",
       false,
       {},
       "key \"Gotpot\" is not true or false"},
      {"key_string",
       R"({"format": 1, "keys": {"Gotmenu": true, "Gotpot": "true"}})",
       false,
       {},
       "key \"Gotpot\" is not true or false"},
      {"scenes_array", R"({"format": 1, "scenes": []})", false, {}, "\"scenes\" is not an object"},
      {"scene_bool",
       R"({"format": 1, "scenes": {"FROSTVALE": true}})",
       false,
       {},
       "scene \"FROSTVALE\" is not an object"},
      {"object_null",
       R"({"format": 1, "scenes": {"CLEAR": {"Canvas/dollar": null}}})",
       false,
       {},
       "object \"Canvas/dollar\" of scene \"CLEAR\" is not true or false"},
      // Hand-edited files that keep the shape load as they are.
      {"reordered_and_spaced",
       "\n\n  {\t\"scenes\" :{ }, \"keys\":\n{ \"Gotpot\" : true ,\"Gotgamestart\":true } ,"
       "\"format\"   :1 }\n\n",
       true, kGoodKeys, ""},
      {"key_added_by_hand",
       R"({"format": 1, "keys": {"Gotgamestart": true, "Gotpot": true, "Gotcabinet": true}})",
       true,
       {{"Gotgamestart", true}, {"Gotpot", true}, {"Gotcabinet", true}},
       ""},
      {"key_set_false_by_hand",
       R"({"format": 1, "keys": {"Gotopening": false}})",
       true,
       {{"Gotopening", false}},
       ""},
      {"unknown_members",
       R"({"format": 1, "note": {"by": "hand"}, "keys": {"Gotpot": true}})",
       true,
       {{"Gotpot", true}},
       ""},
      {"format_as_float",
       R"({"format": 1.0, "keys": {"Gotpot": true}})",
       true,
       {{"Gotpot", true}},
       ""},
      {"only_format", R"({"format": 1})", true, {}, ""},
      {"byte_order_mark",
       "\xEF\xBB\xBF{\"format\": 1, \"keys\": {\"Gotpot\": true}}",
       true,
       {{"Gotpot", true}},
       ""},
  };

  const std::string own = storeWrittenFile();
  cases.push_back({"own_file", own, true, kGoodKeys, ""});
  // Every cut before the closing brace leaves an unfinished document.
  for (std::size_t at : {std::size_t{1}, std::size_t{9}, own.size() / 4, own.size() / 2,
                         own.size() * 3 / 4, own.size() - 2}) {
    cases.push_back(
        {"truncated_at_" + std::to_string(at), own.substr(0, at), false, {}, "not valid JSON"});
  }

  std::mt19937 random(7);
  std::string noise(512, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  cases.push_back({"random_bytes", noise, false, {}, "not valid JSON"});
  cases.push_back(
      {"too_large", std::string(SaveStore::kMaxFileBytes + 1, ' '), false, {}, "larger than"});
  return cases;
}

class LoadFile : public ::testing::TestWithParam<FileCase> {};

// Loads the case's file, with and without a good backup beside it, and checks what loads, what
// is logged and that a bad file is kept, renamed, byte for byte.
TEST_P(LoadFile, LoadsGoodFilesAndMovesBadOnesAside) {
  const FileCase& c = GetParam();
  for (const bool withBackup : {false, true}) {
    SCOPED_TRACE(withBackup ? "with a good backup" : "without a backup");
    TempDir dir;
    const auto file = dir.path() / "SaveFile.sav";
    writeText(file, c.text);
    if (withBackup) writeText(dir.path() / "SaveFile.sav.bak", kBackup);

    Log log;
    SaveStore store(dir.path(), log);

    if (c.good) {
      EXPECT_EQ(store.keys(), c.keys);
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
      EXPECT_EQ(readText(file), c.text);
      EXPECT_TRUE(namesStartingWith(dir.path(), "SaveFile.sav.corrupt").empty());
      continue;
    }

    EXPECT_EQ(store.keys(), (withBackup ? Keys{{"Gotbackup", true}} : Keys{}));
    EXPECT_TRUE(store.scenes().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto moved = namesStartingWith(dir.path(), "SaveFile.sav.corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readText(dir.path() / moved[0]) == c.text) << "the bad file was changed";

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved[0]), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("backup") != std::string::npos, withBackup) << lines[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadFile, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return info.param.name; });

// A bad file and a bad backup are both kept, each with its own line, and play starts empty.
TEST(LoadFallback, BadFileAndBadBackupStartEmpty) {
  TempDir dir;
  writeText(dir.path() / "SaveFile.sav", "{\"format\": 1, \"keys\": {");
  writeText(dir.path() / "SaveFile.sav.bak", "[]");
  Log log;
  SaveStore store(dir.path(), log);
  EXPECT_TRUE(store.keys().empty());
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(namesStartingWith(dir.path(), "SaveFile.sav.corrupt-").size(), 1u);
  EXPECT_EQ(namesStartingWith(dir.path(), "SaveFile.sav.bak.corrupt-").size(), 1u);
}

// Play goes on from the backup: the next save writes the backup's keys with the new one, and
// the bad file stays where it was moved.
TEST(LoadFallback, NextSaveBuildsOnTheBackup) {
  TempDir dir;
  writeText(dir.path() / "SaveFile.sav", "not a save");
  writeText(dir.path() / "SaveFile.sav.bak", kBackup);
  {
    Log log;
    SaveStore store(dir.path(), log);
    store.saveBool("Gotnew", true);
    EXPECT_FALSE(store.writePending());
  }
  Log log;
  SaveStore again(dir.path(), log);
  EXPECT_EQ(again.keys(), (Keys{{"Gotbackup", true}, {"Gotnew", true}}));
  EXPECT_TRUE(log.lines().empty());
  const auto moved = namesStartingWith(dir.path(), "SaveFile.sav.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readText(dir.path() / moved[0]), "not a save");
}

// Two bad files found within the same second keep two names; neither replaces the other.
TEST(LoadFallback, DamagedFilesNeverReplaceEachOther) {
  TempDir dir;
  for (const char* text : {"first", "second", "third"}) {
    writeText(dir.path() / "SaveFile.sav", text);
    Log log;
    SaveStore store(dir.path(), log);
  }
  std::vector<std::string> kept;
  for (const auto& name : namesStartingWith(dir.path(), "SaveFile.sav.corrupt-"))
    kept.push_back(readText(dir.path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

// Damaged files set aside pile up no further than three: the oldest goes first, whether it
// was a save file or a backup, and what the player has now is never touched.
TEST(LoadFallback, AtMostThreeDamagedFilesAreKeptTheOldestGoesFirst) {
  TempDir dir;
  // Set aside in earlier years, one of them a backup, and a stranger's file that is not ours.
  writeText(dir.path() / "SaveFile.sav.corrupt-20240101-000000", "oldest");
  writeText(dir.path() / "SaveFile.sav.bak.corrupt-20240102-000000", "older");
  writeText(dir.path() / "notes.corrupt-20230101-000000", "not ours");
  for (const char* text : {"first", "second", "third"}) {
    writeText(dir.path() / "SaveFile.sav", text);
    Log log;
    SaveStore store(dir.path(), log);
  }
  std::vector<std::string> kept;
  for (const auto& name : namesStartingWith(dir.path(), "SaveFile.sav"))
    if (name.find(".corrupt-") != std::string::npos) kept.push_back(readText(dir.path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(readText(dir.path() / "notes.corrupt-20230101-000000"), "not ours");
}

// A save file that is a link to a file elsewhere is never read nor written through.
TEST(LoadFallback, SymlinkedFileIsMovedAsideAndItsTargetKept) {
  TempDir dir;
  TempDir elsewhere;
  const auto target = elsewhere.path() / "secret.txt";
  writeText(target, kGood);
  std::filesystem::create_symlink(target, dir.path() / "SaveFile.sav");
  Log log;
  SaveStore store(dir.path(), log);
  EXPECT_TRUE(store.keys().empty());
  EXPECT_EQ(log.size(), 1u);
  store.saveBool("Gotpot", true);
  EXPECT_EQ(readText(target), kGood);
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "SaveFile.sav"));
}

}  // namespace
}  // namespace fv
