// Save files made to hurt the reader, a writer that must stay within what the reader accepts,
// and a disk that fails to read: nothing the player did is ever lost.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "save/save_store.h"
#include "save_fixture.h"

namespace fv {
namespace {

using test::FaultyOps;
using test::namesStartingWith;
using test::Op;
using test::readText;
using test::reload;
using test::TempDir;
using test::writeText;
using Keys = std::map<std::string, bool>;

// What a child process printed and how it ended.
struct ChildRun {
  std::string out;
  bool exited = false;
  int code = -1;
};

// Runs the save_open helper on a folder: a crash there is a failed case, not a failed suite.
ChildRun openInChild(const std::filesystem::path& folder) {
  ChildRun run;
  const test::Child child = test::startHelper(FV_HELPER_save_open, folder);
  char buffer[4096];
  for (ssize_t n; child.out >= 0 && (n = ::read(child.out, buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, static_cast<std::size_t>(n));
  if (child.out >= 0) ::close(child.out);
  if (child.pid < 0) return run;
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -1;
  return run;
}

std::string nested(const std::string& open, const std::string& close, std::size_t depth,
                   const std::string& inner = "1") {
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += inner;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// A hostile save file in place of the real one, with a good backup beside it.
struct HostileCase {
  std::string name;
  std::string text;
  std::string problem;  // what the log line says is wrong
};

void PrintTo(const HostileCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<HostileCase> hostileCases() {
  const std::string huge(1 << 20, 'x');
  return {
      {"format_nested_100000_deep", "{\"format\": " + nested("[", "]", 100000) + "}",
       "nested deeper than"},
      {"key_nested_100000_deep",
       "{\"format\": 1, \"keys\": {\"Gotpot\": " + nested("{\"a\":", "}", 100000) + "}}",
       "nested deeper than"},
      {"unclosed_200000_deep", std::string(200000, '['), "nested deeper than"},
      // Brackets in strings are text, not nesting: this file is only wrong in its format.
      {"brackets_in_a_string", "{\"format\": \"" + std::string(100000, '[') + "\"}",
       "\"format\" is a string of 100000 bytes"},
      {"format_a_megabyte_string", "{\"format\": \"" + huge + "\"}",
       "\"format\" is a string of 1048576 bytes"},
      {"format_a_long_array", "{\"format\": [" + nested("", ",1", 100000, "1") + "]}",
       "\"format\" is an array of 100001 items"},
      {"scene_state_nested",
       "{\"format\": 1, \"scenes\": {\"FROSTVALE\": " + nested("[", "]", 50000) + "}}",
       "nested deeper than"},
  };
}

class HostileSave : public ::testing::TestWithParam<HostileCase> {};

// Opened by a child process, as the game opens it: the child neither crashes nor hangs, the bad
// file is set aside whole, play goes on from the backup, and the one log line about it names
// what is wrong in a few words, never the file's contents.
TEST_P(HostileSave, IsSetAsideWithoutCrashingAndPlayGoesOnFromTheBackup) {
  const HostileCase& c = GetParam();
  TempDir dir;
  writeText(dir.path() / "SaveFile.sav", c.text);
  writeText(dir.path() / "SaveFile.sav.bak", R"({"format": 1, "keys": {"Gotbackup": true}})");

  const ChildRun run = openInChild(dir.path());
  ASSERT_TRUE(run.exited) << "the store crashed on the file";
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find(c.problem), std::string::npos) << run.out.substr(0, 400);
  EXPECT_NE(run.out.find("keys 2"), std::string::npos) << run.out.substr(0, 400);
  EXPECT_LT(run.out.size(), 2000u) << "the log repeats the file";

  const auto moved = namesStartingWith(dir.path(), "SaveFile.sav.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(readText(dir.path() / moved[0]) == c.text) << "the bad file was changed";
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotbackup", true}, {"Gotgamestart", true}}));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSave, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return info.param.name; });

// Keys whose names add up to about `bytes` bytes in the file.
Keys bulkyKeys(std::size_t bytes, const std::string& tag) {
  Keys keys;
  const std::size_t nameLength = 1000;
  for (std::size_t i = 0; i * (nameLength + 8) < bytes; ++i) {
    std::string name = "Got" + tag + std::to_string(i) + "_";
    name.resize(nameLength, 'k');
    keys[name] = true;
  }
  return keys;
}

std::string compactSave(const Keys& keys) {
  std::string text = "{\"format\":1,\"keys\":{";
  bool first = true;
  for (const auto& [name, value] : keys) {
    text += (first ? "\"" : ",\"") + name + "\":" + (value ? "true" : "false");
    first = false;
  }
  return text + "}}";
}

// A file just under the reader's limit loads, and two saves later both files are still under
// it and load whole: the writer writes as compactly as such a file was written.
TEST(SaveSize, AFileNearTheLimitStillLoadsAfterItIsRewritten) {
  TempDir dir;
  Keys keys = bulkyKeys(SaveStore::kMaxFileBytes - 1024 * 1024, "a");
  const std::string text = compactSave(keys);
  ASSERT_LT(text.size(), SaveStore::kMaxFileBytes);
  ASSERT_GT(text.size(), SaveStore::kMaxFileBytes - 2 * 1024 * 1024);
  writeText(dir.path() / "SaveFile.sav", text);
  {
    Log log;
    SaveStore store(dir.path(), log);
    ASSERT_EQ(store.keys().size(), keys.size());
    store.saveBool("Gotpot", true);
    store.saveBool("Gotmenu", true);
    EXPECT_FALSE(store.writePending());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
  for (const char* name : {"SaveFile.sav", "SaveFile.sav.bak"})
    EXPECT_LE(std::filesystem::file_size(dir.path() / name), SaveStore::kMaxFileBytes) << name;
  keys["Gotpot"] = true;
  keys["Gotmenu"] = true;
  const auto again = reload(dir.path());
  EXPECT_TRUE(again.lines.empty()) << again.lines.front();
  EXPECT_EQ(again.keys, keys);
}

// A save that would make the file larger than the reader accepts is refused with one line; the
// file on disk stays the last one that fits, the state stays in memory, and once the state fits
// again (a new game) the next save writes.
TEST(SaveSize, AWriteThatWouldPassTheLimitIsRefusedAndLogged) {
  TempDir dir;
  Log log;
  SaveStore store(dir.path(), log);
  store.saveBool("Gotgamestart", true);
  const std::string before = readText(store.filePath());
  SaveStore::ObjectStates many;
  for (const auto& [name, value] : bulkyKeys(SaveStore::kMaxFileBytes + 1024, "b"))
    many[name] = value;
  log.clear();
  store.saveSceneState("CLEAR", many);
  EXPECT_TRUE(store.writePending());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines()[0].find("refused to write"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(std::to_string(SaveStore::kMaxFileBytes)), std::string::npos);
  EXPECT_NE(store.sceneState("CLEAR"), nullptr);
  EXPECT_LE(std::filesystem::file_size(store.filePath()), SaveStore::kMaxFileBytes);
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotgamestart", true}}));

  store.deleteFile(SaveStore::defaultFileName());
  store.saveBool("Gotgamestart", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(readText(store.filePath()), before);
}

// ---------------------------------------------------------------------------------------------
// A disk that fails to read.

// One read failure, of the save file or of both files, for a short while or for the whole run.
struct ReadFault {
  std::string name;
  int error;
  bool always;     // every read fails this run; otherwise only the first one
  bool mainIsBad;  // the save file is damaged, so the backup is what fails to read
};

void PrintTo(const ReadFault& f, std::ostream* os) {
  *os << f.name;
}

class FailingRead : public ::testing::TestWithParam<ReadFault> {};

// A read error is not damage. A brief one is retried and the game loads as if nothing had
// happened. A lasting one leaves both files exactly as they were: the run starts empty, saves
// to the side, and the next run that can read the disk has the player's progress back whole.
TEST_P(FailingRead, LeavesBothFilesAndTheNextHealthyRunHasEverything) {
  const ReadFault& f = GetParam();
  TempDir dir;
  const std::string mainText =
      f.mainIsBad ? "{\"format\": 1, \"keys\": {"
                  : R"({"format": 1, "keys": {"Gotgamestart": true, "Gotpot": true}})";
  const std::string backupText = R"({"format": 1, "keys": {"Gotgamestart": true}})";
  writeText(dir.path() / "SaveFile.sav", mainText);
  writeText(dir.path() / "SaveFile.sav.bak", backupText);
  const Keys real =
      f.mainIsBad ? Keys{{"Gotgamestart", true}} : Keys{{"Gotgamestart", true}, {"Gotpot", true}};

  const auto mainFile = dir.path() / "SaveFile.sav";
  const auto backupFile = dir.path() / "SaveFile.sav.bak";
  FaultyOps ops;
  if (f.always)
    ops.failReadsOf({mainFile, backupFile}, f.error);
  else
    ops.failOnce(Op::ReadFile, f.error, f.mainIsBad ? 2 : 1);
  Log log;
  SaveStore store(dir.path(), log, ops);
  if (!f.always) {
    EXPECT_EQ(store.keys(), real);
    EXPECT_FALSE(store.savingToTheSide());
    EXPECT_EQ(log.size(), f.mainIsBad ? 1u : 0u);
  } else {
    EXPECT_TRUE(store.savingToTheSide());
    EXPECT_TRUE(store.keys().empty()) << "a backup was used for a file that was never read";
    ASSERT_FALSE(log.lines().empty());
    const std::string line = log.lines().back();
    EXPECT_NE(line.find(errorText(f.error)), std::string::npos) << line;
    EXPECT_NE(line.find("left it in place"), std::string::npos) << line;
    store.saveBool("Gotgamestart", true);
    store.saveBool("Gotsession", true);
    store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}});
    EXPECT_FALSE(store.writePending());
    EXPECT_EQ(readText(mainFile), mainText);
    EXPECT_EQ(readText(backupFile), backupText);
    // A run that still cannot read picks up where this one stopped.
    Log stillLog;
    SaveStore still(dir.path(), stillLog, ops);
    EXPECT_EQ(still.keys(), (Keys{{"Gotgamestart", true}, {"Gotsession", true}}));
    // A new game there deletes only what such runs saved.
    still.deleteFile(SaveStore::defaultFileName());
    EXPECT_EQ(readText(mainFile), mainText);
    EXPECT_EQ(readText(backupFile), backupText);
    still.saveBool("Gotgamestart", true);
  }
  ops.clear();
  const auto healthy = reload(dir.path());
  EXPECT_EQ(healthy.keys, real);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "SaveFile.sav.side"));
  EXPECT_EQ(namesStartingWith(dir.path(), "SaveFile.sav.corrupt-").size(), f.mainIsBad ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingRead,
    ::testing::Values(ReadFault{"eio_once", EIO, false, false},
                      ReadFault{"eacces_once", EACCES, false, false},
                      ReadFault{"eio_always", EIO, true, false},
                      ReadFault{"eacces_always", EACCES, true, false},
                      ReadFault{"bad_file_then_backup_eio_once", EIO, false, true},
                      ReadFault{"bad_file_then_backup_eio_always", EIO, true, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace fv
