// The save store under faults: a failing step of a write (once, and for good), a power cut at
// every step of a run of saves, a disk that is really full and a folder that is really read-only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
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
using test::TempDir;
using test::writeText;
using Keys = std::map<std::string, bool>;

using test::reload;
using test::Reloaded;
using test::tempFilesLeft;

// ---------------------------------------------------------------------------------------------
// A step of a write that fails.

// One step of a write that fails, once or until cleared, and what the log and the disk show.
struct WriteFault {
  std::string name;
  Op op;
  int nth;  // which call of the step within one write, when it fails once
  int error;
  bool always;       // every call fails until the fault clears
  std::string step;  // how the log line names the step
  // The new file had already taken the old one's place when the step failed.
  bool renamed;
};

// Names the case in test output.
void PrintTo(const WriteFault& f, std::ostream* os) {
  *os << f.name;
}

class FailingWriteStep : public ::testing::TestWithParam<WriteFault> {};

// Each write during the fault fails with one line naming the file, the step and the error; the
// state stays in memory, no temporary file is left, the file on disk loads whole (the old one,
// unless the failure came after the rename), and the first write after the fault clears puts
// everything on disk.
TEST_P(FailingWriteStep, LogsKeepsTheOldFileAndRecovers) {
  const WriteFault& f = GetParam();
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotmenu", true);
  const std::string old = readText(store.filePath());
  ASSERT_TRUE(log.lines().empty());

  if (f.always)
    ops.failAlways(f.op, f.error);
  else
    ops.failOnce(f.op, f.error, f.nth);
  store.saveBool("Gotpot", true);
  // A persistent fault fails the next write as well; a single one is gone by then.
  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}});
  EXPECT_EQ(store.writePending(), f.always);

  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), f.always ? 2u : 1u);
  for (const auto& line : lines) {
    EXPECT_NE(line.find(store.filePath().string()), std::string::npos) << line;
    EXPECT_NE(line.find("(" + f.step + ")"), std::string::npos) << line;
    EXPECT_NE(line.find(errorText(f.error)), std::string::npos) << line;
  }
  EXPECT_TRUE(store.hasKey("Gotpot"));
  EXPECT_NE(store.sceneState("FROSTVALE"), nullptr);
  EXPECT_FALSE(tempFilesLeft(dir.path()));
  if (f.always) {
    const Reloaded during = reload(dir.path());
    EXPECT_TRUE(during.lines.empty()) << during.lines.front();
    if (f.renamed) {
      EXPECT_EQ(during.keys, store.keys());
      EXPECT_EQ(during.scenes, store.scenes());
    } else {
      EXPECT_EQ(readText(store.filePath()), old);
      EXPECT_EQ(during.keys, (Keys{{"Gotgamestart", true}, {"Gotmenu", true}}));
    }
  }

  ops.clear();
  store.saveBool("Gotcabinet", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(log.size(), lines.size());
  EXPECT_FALSE(tempFilesLeft(dir.path()));
  const Reloaded after = reload(dir.path());
  EXPECT_TRUE(after.lines.empty()) << after.lines.front();
  EXPECT_EQ(
      after.keys,
      (Keys{{"Gotgamestart", true}, {"Gotmenu", true}, {"Gotpot", true}, {"Gotcabinet", true}}));
  EXPECT_EQ(after.scenes, store.scenes());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingWriteStep,
    ::testing::Values(
        WriteFault{"create_once", Op::CreateNew, 1, ENOSPC, false, "create", false},
        WriteFault{"write_once", Op::Write, 1, ENOSPC, false, "write", false},
        WriteFault{"fsync_once", Op::Fsync, 1, EIO, false, "fsync", false},
        WriteFault{"close_once", Op::Close, 1, EIO, false, "close", false},
        WriteFault{"link_backup_once", Op::Link, 1, EIO, false, "backup", false},
        WriteFault{"rename_backup_once", Op::Rename, 1, EIO, false, "backup", false},
        WriteFault{"rename_file_once", Op::Rename, 2, EIO, false, "rename", false},
        WriteFault{"fsync_folder_once", Op::FsyncDir, 1, EIO, false, "fsync folder", true},
        WriteFault{"create_always", Op::CreateNew, 1, ENOSPC, true, "create", false},
        WriteFault{"write_always", Op::Write, 1, ENOSPC, true, "write", false},
        WriteFault{"fsync_always", Op::Fsync, 1, EIO, true, "fsync", false},
        WriteFault{"close_always", Op::Close, 1, EIO, true, "close", false},
        WriteFault{"link_always", Op::Link, 1, EIO, true, "backup", false},
        // The backup's rename comes first, so a write never gets to its own.
        WriteFault{"rename_always", Op::Rename, 1, EIO, true, "backup", false},
        WriteFault{"fsync_folder_always", Op::FsyncDir, 1, EIO, true, "fsync folder", true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A power cut.

// The real file operations below one root folder, recorded step by step, so that what a power
// cut after any step would leave on the disk can be rebuilt: of each file only the bytes it held
// at its last fsync, of each folder only the names it held at its last folder fsync.
class PowerCutOps final : public FileOps {
 public:
  // A step that changes the disk, with paths relative to the root.
  struct Step {
    enum Kind { MakeDir, Create, Write, Fsync, Rename, Link, Unlink, FsyncDir } kind;
    std::string path;
    std::string to;    // Rename and Link
    int file = -1;     // Create, Write and Fsync: which file, in order of creation
    std::string data;  // Write
  };
  // What the disk shows after the cut: which names are kept.
  enum class Names { Synced, All };
  // One entry of the disk as rebuilt: a folder, or a file with its bytes.
  struct Entry {
    bool folder = false;
    std::string bytes;
  };

  // `hardLinks` false: a file system that refuses hard links, as some phones' do.
  PowerCutOps(std::filesystem::path root, bool hardLinks)
      : root_(std::move(root)), hardLinks_(hardLinks) {}

  // How many steps have changed the disk so far.
  std::size_t steps() const { return steps_.size(); }

  // The disk after a cut that came after the first `count` steps, by path below the root.
  std::map<std::string, Entry> diskAfter(std::size_t count, Names names) const {
    // A name: a folder, or a file by its number.
    struct Node {
      bool folder;
      int file;
    };
    struct File {
      std::string written;
      std::string synced;
    };
    std::map<std::string, Node> now;
    std::map<std::string, Node> durable;
    std::vector<File> files;
    for (std::size_t i = 0; i < count; ++i) {
      const Step& s = steps_[i];
      switch (s.kind) {
        case Step::MakeDir:
          now[s.path] = {true, -1};
          break;
        case Step::Create:
          files.resize(static_cast<std::size_t>(s.file) + 1);
          now[s.path] = {false, s.file};
          break;
        case Step::Write:
          files[static_cast<std::size_t>(s.file)].written += s.data;
          break;
        case Step::Fsync:
          files[static_cast<std::size_t>(s.file)].synced =
              files[static_cast<std::size_t>(s.file)].written;
          break;
        case Step::Rename:
          now[s.to] = now.at(s.path);
          now.erase(s.path);
          break;
        case Step::Link:
          now[s.to] = now.at(s.path);
          break;
        case Step::Unlink:
          now.erase(s.path);
          break;
        case Step::FsyncDir:
          std::erase_if(durable, [&](const auto& e) { return parentOf(e.first) == s.path; });
          for (const auto& [path, node] : now)
            if (parentOf(path) == s.path) durable[path] = node;
          break;
      }
    }
    const auto& kept = names == Names::All ? now : durable;
    std::map<std::string, Entry> disk;
    for (const auto& [path, node] : kept) {
      // A name whose folder did not survive did not survive either.
      bool reachable = true;
      for (std::string p = parentOf(path); !p.empty(); p = parentOf(p))
        reachable &= kept.contains(p) && kept.at(p).folder;
      if (!reachable) continue;
      disk[path] = node.folder ? Entry{true, {}}
                               : Entry{false, files[static_cast<std::size_t>(node.file)].synced};
    }
    return disk;
  }

  int makeDir(const std::filesystem::path& dir, unsigned mode) override {
    return record(real().makeDir(dir, mode), Step::MakeDir, relative(dir));
  }
  int exists(const std::filesystem::path& path) override { return real().exists(path); }
  int readFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) override {
    return real().readFile(file, maxBytes, out);
  }
  int createNew(const std::filesystem::path& file, unsigned mode, int& fd) override {
    const int e = real().createNew(file, mode, fd);
    if (e == 0) fileOf_[fd] = nextFile_++;
    return record(e, Step::Create, relative(file), {}, e == 0 ? fileOf_[fd] : -1);
  }
  int write(int fd, std::string_view data) override {
    return record(real().write(fd, data), Step::Write, {}, {}, fileOf_.at(fd), std::string(data));
  }
  int fsync(int fd) override {
    return record(real().fsync(fd), Step::Fsync, {}, {}, fileOf_.at(fd));
  }
  int close(int fd) override {
    fileOf_.erase(fd);
    return real().close(fd);
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return record(real().rename(from, to), Step::Rename, relative(from), relative(to));
  }
  int link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (!hardLinks_) return EPERM;
    return record(real().link(from, to), Step::Link, relative(from), relative(to));
  }
  int unlink(const std::filesystem::path& file) override {
    return record(real().unlink(file), Step::Unlink, relative(file));
  }
  int fsyncDir(const std::filesystem::path& dir) override {
    return record(real().fsyncDir(dir), Step::FsyncDir, relative(dir));
  }

 private:
  static FileOps& real() { return posixFileOps(); }
  // "a/b/c" -> "a/b"; "a" -> "" (the root).
  static std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
  }
  std::string relative(const std::filesystem::path& p) const {
    const std::string rel = p.lexically_normal().lexically_relative(root_).string();
    return rel == "." ? std::string{} : rel;
  }
  // Keeps a step that changed the disk; failed calls changed nothing.
  int record(int error, Step::Kind kind, std::string path, std::string to = {}, int file = -1,
             std::string data = {}) {
    if (error == 0) steps_.push_back({kind, std::move(path), std::move(to), file, std::move(data)});
    return error;
  }

  std::filesystem::path root_;
  bool hardLinks_;
  std::vector<Step> steps_;
  std::map<int, int> fileOf_;
  int nextFile_ = 0;
};

// Writes a rebuilt disk into an empty folder.
void materialise(const std::map<std::string, PowerCutOps::Entry>& disk,
                 const std::filesystem::path& into) {
  for (const auto& [path, entry] : disk) {
    if (entry.folder)
      std::filesystem::create_directories(into / path);
    else
      writeText(into / path, entry.bytes);
  }
}

// The whole state the store holds after some saves.
struct State {
  Keys keys;
  SaveStore::SceneStates scenes;
  bool operator==(const State&) const = default;
};

// Which disk a power cut leaves: the names it keeps, and whether it has hard links.
struct PowerCut {
  std::string name;
  PowerCutOps::Names names;
  bool hardLinks;
};

// Names the case in test output.
void PrintTo(const PowerCut& c, std::ostream* os) {
  *os << c.name;
}

class PowerCutAtEveryStep : public ::testing::TestWithParam<PowerCut> {};

// A first run that makes its save folder and saves keys and object states one after another;
// the power goes at every step of it in turn. The next run finds nothing damaged, and exactly
// the state of the last save that had returned, or of the one under way.
TEST_P(PowerCutAtEveryStep, EveryReturnedSaveSurvives) {
  const PowerCut& cut = GetParam();
  TempDir root;
  const std::string folder = "data/frostvale";
  PowerCutOps ops(root.path(), cut.hardLinks);
  Log log;
  std::vector<State> states(1);
  std::vector<std::size_t> returnedAt;
  {
    SaveStore store(root.path() / folder, log, ops);
    const auto saved = [&] {
      EXPECT_FALSE(store.writePending()) << log.lines().back();
      states.push_back({store.keys(), store.scenes()});
      returnedAt.push_back(ops.steps());
    };
    store.saveBool("Gotgamestart", true);
    saved();
    store.saveBool("Gotmenu", true);
    saved();
    store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}, {"Canvas/Room2", true}});
    saved();
    store.saveBool("Gotpot", true);
    saved();
    store.saveBool("Gotmenu", false);
    saved();
    store.saveSceneState("FROSTVALE", {{"Canvas/Room1", true}, {"Canvas/Room2", false}});
    saved();
  }
  ASSERT_TRUE(log.lines().empty()) << log.lines().front();

  for (std::size_t k = 0; k <= ops.steps(); ++k) {
    SCOPED_TRACE("power cut after step " + std::to_string(k) + " of " +
                 std::to_string(ops.steps()));
    std::size_t returned = 0;
    while (returned < returnedAt.size() && returnedAt[returned] <= k) ++returned;
    TempDir after;
    materialise(ops.diskAfter(k, cut.names), after.path());
    const Reloaded next = reload(after.path() / folder);
    for (const auto& line : next.lines) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
    const State found{next.keys, next.scenes};
    const bool last = found == states[returned];
    const bool underWay = returned + 1 < states.size() && found == states[returned + 1];
    EXPECT_TRUE(last || underWay) << returned << " saves had returned; found " << next.keys.size()
                                  << " keys, " << next.scenes.size() << " scenes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Disks, PowerCutAtEveryStep,
    ::testing::Values(
        // Only what an fsync made durable: the weakest promise a file system makes.
        PowerCut{"synced_names", PowerCutOps::Names::Synced, true},
        // Every change of a folder reached the disk, in order, but file data only when synced.
        PowerCut{"all_names", PowerCutOps::Names::All, true},
        PowerCut{"synced_names_no_hard_links", PowerCutOps::Names::Synced, false},
        PowerCut{"all_names_no_hard_links", PowerCutOps::Names::All, false}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A real full disk and a real read-only folder.

// A small tmpfs mounted on a temp folder for the length of a test, unmounted after.
class TmpfsMount {
 public:
  explicit TmpfsMount(const std::string& size) : options_("size=" + size + ",mode=0700") {
    path_ = dir_.path() / "mnt";
    std::filesystem::create_directory(path_);
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0)
      mounted_ = true;
    else
      error_ = errno;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  // Why the mount failed, or empty when it is mounted.
  std::string refusal() const {
    return mounted_ ? std::string{} : "cannot mount a tmpfs here: " + errorText(error_);
  }
  // The mount point.
  const std::filesystem::path& path() const { return path_; }
  // Mounts it again read-only, or writable; 0 or errno.
  int remount(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, options_.c_str()) == 0 ? 0 : errno;
  }

 private:
  TempDir dir_;
  std::filesystem::path path_;
  std::string options_;
  bool mounted_ = false;
  int error_ = 0;
};

// Writes a file until the disk has no room left; false when the disk never filled.
bool fillDisk(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const std::string block(4096, 'x');
  bool full = false;
  for (int i = 0; i < 1 << 16 && !full; ++i)
    full = ::write(fd, block.data(), block.size()) < 0 && errno == ENOSPC;
  ::close(fd);
  return full;
}

// On a disk that is really full, saves fail with "No space left on device" and leave the file
// as it was; once there is room again, the next save writes everything.
TEST(SaveStoreRealDisk, FullDiskKeepsTheOldFileAndRecovers) {
  TmpfsMount disk("64k");
  if (!disk.refusal().empty()) GTEST_SKIP() << disk.refusal();
  const auto dir = disk.path() / "save";
  Log log;
  SaveStore store(dir, log);
  store.saveBool("Gotgamestart", true);
  store.saveBool("Gotmenu", true);
  const std::string old = readText(store.filePath());
  ASSERT_TRUE(log.lines().empty()) << log.lines().front();

  ASSERT_TRUE(fillDisk(disk.path() / "filler"));
  store.saveBool("Gotpot", true);
  store.saveSceneState("FROSTVALE", {{"Canvas/Room1", false}});
  EXPECT_TRUE(store.writePending());
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) EXPECT_NE(line.find(errorText(ENOSPC)), std::string::npos) << line;
  EXPECT_FALSE(tempFilesLeft(dir));
  EXPECT_EQ(readText(store.filePath()), old);
  const Reloaded during = reload(dir);
  EXPECT_TRUE(during.lines.empty()) << during.lines.front();
  EXPECT_EQ(during.keys, (Keys{{"Gotgamestart", true}, {"Gotmenu", true}}));

  std::filesystem::remove(disk.path() / "filler");
  store.saveBool("Gotcabinet", true);
  EXPECT_FALSE(store.writePending());
  const Reloaded after = reload(dir);
  EXPECT_EQ(after.keys, store.keys());
  EXPECT_EQ(after.scenes, store.scenes());
  EXPECT_EQ(after.keys.size(), 4u);
}

// On a file system mounted read-only, even for root: the running game's saves fail with
// "Read-only file system" and keep the file, a game started meanwhile loads it without a word,
// and once the disk is writable again the next save writes everything.
TEST(SaveStoreRealDisk, ReadOnlyMountKeepsTheFileAndRecovers) {
  TmpfsMount disk("1m");
  if (!disk.refusal().empty()) GTEST_SKIP() << disk.refusal();
  const auto dir = disk.path() / "save";
  Log log;
  SaveStore store(dir, log);
  store.saveBool("Gotgamestart", true);
  const std::string old = readText(store.filePath());

  ASSERT_EQ(disk.remount(true), 0);
  store.saveBool("Gotpot", true);
  EXPECT_TRUE(store.writePending());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines()[0].find(errorText(EROFS)), std::string::npos) << log.lines()[0];
  EXPECT_EQ(readText(store.filePath()), old);
  const Reloaded during = reload(dir);
  EXPECT_TRUE(during.lines.empty()) << during.lines.front();
  EXPECT_EQ(during.keys, (Keys{{"Gotgamestart", true}}));

  ASSERT_EQ(disk.remount(false), 0);
  store.saveBool("Gotcabinet", true);
  EXPECT_FALSE(store.writePending());
  EXPECT_EQ(reload(dir).keys,
            (Keys{{"Gotgamestart", true}, {"Gotpot", true}, {"Gotcabinet", true}}));
}

}  // namespace
}  // namespace fv
