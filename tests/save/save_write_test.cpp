#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/save_store.h"
#include "save_fixture.h"

namespace fv {
namespace {

using test::FaultyOps;
using test::modeOf;
using test::namesStartingWith;
using test::Op;
using test::readText;
using test::TempDir;
using test::writeText;
using Keys = std::map<std::string, bool>;

using test::reload;
using test::Reloaded;
using test::tempFilesLeft;

// Keys and object states saved in one run are all there in the next, in private files.
TEST(SaveStoreWrite, SavedStateSurvivesIntoTheNextRun) {
  TempDir root;
  const auto dir = root.path() / "data" / "frostvale";
  Log log;
  SaveStore store(dir, log);
  EXPECT_EQ(store.filePath(), dir / "SaveFile.sav");
  EXPECT_EQ(SaveStore::defaultFileName(), "SaveFile.sav");
  EXPECT_FALSE(store.hasKey("Gotgamestart"));
  EXPECT_FALSE(store.loadBool("Gotgamestart", false));
  EXPECT_TRUE(store.loadBool("Gotgamestart", true));
  EXPECT_EQ(store.sceneState("FROSTVALE"), nullptr);

  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotpot", true);
  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}, {"Canvas/Room2", true}});
  store.saveSceneState("CLEAR", {});
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(store.writePending());

  const Reloaded next = reload(dir);
  EXPECT_EQ(next.keys, (Keys{{"Gotgamestart", true}, {"Gotpot", true}}));
  EXPECT_EQ(next.scenes, store.scenes());
  EXPECT_EQ(next.scenes.at("FROSTVALE").at("Canvas/Room1"), false);
  EXPECT_TRUE(next.lines.empty());

  EXPECT_EQ(modeOf(dir), 0700u);
  EXPECT_EQ(modeOf(dir.parent_path()), 0700u);
  EXPECT_EQ(modeOf(store.filePath()), 0600u);
  EXPECT_EQ(modeOf(store.backupPath()), 0600u);
  EXPECT_FALSE(tempFilesLeft(dir));
  const auto doc = nlohmann::json::parse(readText(store.filePath()));
  EXPECT_EQ(doc.at("format"), 1);
  EXPECT_EQ(doc.at("keys").at("Gotpot"), true);
}

// The backup is always the file as it was before the last write.
TEST(SaveStoreWrite, BackupHoldsThePreviousFile) {
  TempDir dir;
  Log log;
  SaveStore store(dir.path(), log);
  store.saveBool("Gotgamestart", true);
  EXPECT_FALSE(std::filesystem::exists(store.backupPath()));
  const std::string first = readText(store.filePath());
  store.saveBool("Gotmenu", true);
  EXPECT_EQ(readText(store.backupPath()), first);
}

// Writing a key or a scene that already holds that value changes nothing and costs no write.
TEST(SaveStoreWrite, RewritingTheSameValueWritesNothing) {
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  store.saveBool("Gotcabinet", true);
  store.saveSceneState("FROSTVALE", {{"Canvas/unlock1", true}});
  EXPECT_EQ(ops.calls(Op::CreateNew), 2);
  store.saveBool("Gotcabinet", true);
  store.saveSceneState("FROSTVALE", {{"Canvas/unlock1", true}});
  EXPECT_EQ(ops.calls(Op::CreateNew), 2);
  store.saveBool("Gotcabinet", false);
  store.saveSceneState("FROSTVALE", {{"Canvas/unlock1", false}});
  EXPECT_EQ(ops.calls(Op::CreateNew), 4);
}

// A new game deletes every key and object state, on disk and in memory.
TEST(SaveStoreDelete, DefaultNameRemovesEverything) {
  TempDir dir;
  Log log;
  SaveStore store(dir.path(), log);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotdollar", true);
  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}});
  ASSERT_TRUE(std::filesystem::exists(store.backupPath()));

  store.deleteFile(SaveStore::defaultFileName());
  EXPECT_FALSE(store.hasKey("Gotgamestart"));
  EXPECT_EQ(store.sceneState("FROSTVALE"), nullptr);
  EXPECT_TRUE(namesStartingWith(dir.path(), "SaveFile").empty());
  EXPECT_TRUE(log.lines().empty());
  const Reloaded next = reload(dir.path());
  EXPECT_TRUE(next.keys.empty());
  EXPECT_TRUE(next.scenes.empty());

  // Play after the delete starts a new file with nothing of the old game in it or its backup.
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotmenu", true);
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotgamestart", true}, {"Gotmenu", true}}));
  EXPECT_EQ(readText(store.backupPath()).find("Gotdollar"), std::string::npos);
}

// Any other name is refused with one line that names it, and nothing is deleted.
TEST(SaveStoreDelete, OtherNamesAreRefused) {
  TempDir dir;
  Log log;
  SaveStore store(dir.path(), log);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotpot", true);
  const std::string before = readText(store.filePath());
  const std::string backup = readText(store.backupPath());
  for (const std::string name : {"SaveFile", "savefile.sav", "SaveFile.sav.bak", "./SaveFile.sav",
                                 "../SaveFile.sav", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    const auto from = log.size();
    store.deleteFile(name);
    const auto lines = log.linesFrom(from);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"" + name + "\""), std::string::npos) << lines[0];
    EXPECT_TRUE(store.hasKey("Gotpot"));
  }
  EXPECT_EQ(readText(store.filePath()), before);
  EXPECT_EQ(readText(store.backupPath()), backup);
}

// A folder that cannot be written: play goes on in memory, each failed write says why, the old
// file stays, and once the folder is writable again the next write saves everything.
TEST(SaveStoreFailure, ReadOnlyFolderKeepsPlayingAndRecovers) {
  TempDir dir;
  {
    Log log;
    SaveStore first(dir.path(), log);
    first.saveBool("Gotgamestart", true);
  }
  const std::string before = readText(dir.path() / "SaveFile.sav");

  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  FaultyOps ops;
  const bool asRoot = test::writesIgnorePermissions(dir.path());
  // Root writes through any mode bits, so the folder refuses by its file operations instead.
  if (asRoot) ops.makeReadOnly();

  Log log;
  SaveStore store(dir.path(), log, ops);
  store.saveBool("Gotpot", true);
  EXPECT_TRUE(store.hasKey("Gotpot"));
  EXPECT_TRUE(store.writePending());
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(store.filePath().string()), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(errorText(EACCES)), std::string::npos) << lines[0];

  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}});
  store.deleteFile("SaveFile.sav.bak");
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(readText(store.filePath()), before);
  EXPECT_FALSE(tempFilesLeft(dir.path()));

  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  ops.clear();
  store.saveBool("Gotcabinet", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(log.size(), 3u);
  const Reloaded next = reload(dir.path());
  EXPECT_EQ(next.keys, (Keys{{"Gotgamestart", true}, {"Gotpot", true}, {"Gotcabinet", true}}));
  EXPECT_EQ(next.scenes.at("FROSTVALE").at("Canvas/Room1"), false);
}

// A pending write also goes out without a new key when the game asks for it.
TEST(SaveStoreFailure, FlushRetriesAPendingWrite) {
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  ops.failOnce(Op::Write, ENOSPC);
  store.saveBool("Gotmenu", true);
  EXPECT_TRUE(store.writePending());
  EXPECT_NE(log.lines().at(0).find(errorText(ENOSPC)), std::string::npos);
  store.flush();
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotmenu", true}}));
}

// One step of a write that fails, and what is on disk afterwards.
struct StepFault {
  std::string name;
  Op op;
  int nth;  // which call of that step within the write
  int error;
  // The step's failure fails the write (false: the store works around it).
  bool fails;
  // What the file holds after the failed write: the new state (the rename had happened).
  bool newOnDisk;
};

class FailingStep : public ::testing::TestWithParam<StepFault> {};

// Fails one step of a key write: the key stays in memory, one line names the file, the step
// and the error, no temporary file is left, the file on disk is whole (old or new), and the
// next write saves everything.
TEST_P(FailingStep, KeepsTheFileWholeAndRetries) {
  const StepFault& f = GetParam();
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotmenu", true);
  const std::string old = readText(store.filePath());

  ops.failOnce(f.op, f.error, f.nth);
  store.saveBool("Gotpot", true);
  EXPECT_TRUE(store.hasKey("Gotpot"));
  EXPECT_EQ(store.writePending(), f.fails);
  EXPECT_FALSE(tempFilesLeft(dir.path()));
  const Reloaded now = reload(dir.path());
  EXPECT_TRUE(now.lines.empty()) << now.lines.front();
  EXPECT_EQ(now.keys.contains("Gotpot"), f.newOnDisk);
  EXPECT_EQ(now.keys.size(), f.newOnDisk ? 3u : 2u);

  const auto lines = log.lines();
  if (f.fails) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(store.filePath().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(errorText(f.error)), std::string::npos) << lines[0];
  } else {
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(readText(store.backupPath()), old);
  }

  store.saveBool("Gotopening", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(reload(dir.path()).keys.size(), 4u);
  EXPECT_FALSE(tempFilesLeft(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(StepFault{"create", Op::CreateNew, 1, ENOSPC, true, false},
                      StepFault{"write", Op::Write, 1, ENOSPC, true, false},
                      StepFault{"fsync", Op::Fsync, 1, EIO, true, false},
                      StepFault{"close", Op::Close, 1, EIO, true, false},
                      StepFault{"link_backup", Op::Link, 1, EIO, true, false},
                      StepFault{"rename_backup", Op::Rename, 1, EIO, true, false},
                      StepFault{"rename_file", Op::Rename, 2, EIO, true, false},
                      StepFault{"fsync_folder", Op::FsyncDir, 1, EIO, true, true},
                      // A file system without hard links: the backup is made by a rename.
                      StepFault{"no_hard_links", Op::Link, 1, EPERM, false, true},
                      // A leftover that cannot be removed is not worth failing for.
                      StepFault{"unlink_leftover", Op::Unlink, 1, EACCES, false, true}),
    [](const auto& info) { return info.param.name; });

// A bad file that could not be moved aside when it was found is never written over: writes
// wait until it has been moved.
TEST(SaveStoreFailure, BadFileIsMovedBeforeAnyWrite) {
  TempDir dir;
  writeText(dir.path() / "SaveFile.sav", "garbage");
  Log log;
  FaultyOps ops;
  ops.failAlways(Op::Rename, EBUSY);
  SaveStore store(dir.path(), log, ops);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines()[0].find(errorText(EBUSY)), std::string::npos) << log.lines()[0];
  store.saveBool("Gotgamestart", true);
  EXPECT_TRUE(store.writePending());
  EXPECT_EQ(readText(store.filePath()), "garbage");

  ops.clear();
  store.saveBool("Gotmenu", true);
  EXPECT_FALSE(store.writePending());
  const auto moved = namesStartingWith(dir.path(), "SaveFile.sav.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readText(dir.path() / moved[0]), "garbage");
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotgamestart", true}, {"Gotmenu", true}}));
}

// A delete that fails is done by the next write, so the old game never comes back.
TEST(SaveStoreFailure, FailedDeleteIsFinishedByTheNextWrite) {
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotdollar", true);
  ops.failOnce(Op::Unlink, EIO);
  store.deleteFile("SaveFile.sav");
  EXPECT_FALSE(store.hasKey("Gotdollar"));
  EXPECT_TRUE(store.writePending());
  EXPECT_EQ(log.size(), 1u);

  store.saveBool("Gotgamestart", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(reload(dir.path()).keys, (Keys{{"Gotgamestart", true}}));
  EXPECT_FALSE(std::filesystem::exists(store.backupPath()));
}

}  // namespace
}  // namespace fv
