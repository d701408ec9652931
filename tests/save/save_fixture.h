#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "save/file_ops.h"
#include "save/save_store.h"

extern "C" char** environ;

namespace fv::test {

// A helper program started as a child process, and the read end of its stdout.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Starts one of tests/helpers with the save folder as its only argument.
inline Child startHelper(std::string program, const std::filesystem::path& folder) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::string dir = folder.string();
  char* args[] = {program.data(), dir.data(), nullptr};
  Child child;
  if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, args, environ) != 0)
    child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  child.out = fds[0];
  return child;
}

// A fresh folder under the system's temp folder, removed (permissions and all) afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fv-save-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
      if (entry.is_directory(ec)) ::chmod(entry.path().c_str(), 0700);
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in a folder that start with `prefix`, sorted.
inline std::vector<std::string> namesStartingWith(const std::filesystem::path& dir,
                                                  const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Permission bits of a file or folder.
inline unsigned modeOf(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// The steps of FileOps, to name the one that should fail.
enum class Op {
  MakeDir,
  Exists,
  ReadFile,
  CreateNew,
  Write,
  Fsync,
  Close,
  Rename,
  Link,
  Unlink,
  FsyncDir,
  Count
};

// The real file operations, of which chosen calls fail with a chosen error instead.
class FaultyOps final : public FileOps {
 public:
  // The `nth` call of `op` from now on (1 = the next one) fails with `error`, without running.
  void failOnce(Op op, int error, int nth = 1) {
    auto& s = slot(op);
    s.error = error;
    s.failAt = s.calls + nth;
    s.always = false;
  }
  // Every call of `op` fails with `error` until clear().
  void failAlways(Op op, int error) {
    auto& s = slot(op);
    s.error = error;
    s.always = true;
  }
  // A folder that cannot be changed, as chmod 0500 makes it for anyone but root.
  void makeReadOnly() {
    for (Op op : {Op::MakeDir, Op::CreateNew, Op::Rename, Op::Link, Op::Unlink})
      failAlways(op, EACCES);
  }
  // Every read of these files fails with `error` until clear(); other files read as usual.
  void failReadsOf(std::vector<std::filesystem::path> files, int error) {
    unreadable_ = std::move(files);
    readError_ = error;
  }
  void clear() {
    for (auto& s : slots_) s.always = false, s.failAt = 0;
    unreadable_.clear();
  }
  int calls(Op op) const { return slots_[static_cast<int>(op)].calls; }

  int makeDir(const std::filesystem::path& dir, unsigned mode) override {
    if (int e = step(Op::MakeDir)) return e;
    return real().makeDir(dir, mode);
  }
  int exists(const std::filesystem::path& path) override {
    if (int e = step(Op::Exists)) return e;
    return real().exists(path);
  }
  int readFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) override {
    if (int e = step(Op::ReadFile)) return e;
    if (std::find(unreadable_.begin(), unreadable_.end(), file) != unreadable_.end())
      return readError_;
    return real().readFile(file, maxBytes, out);
  }
  int createNew(const std::filesystem::path& file, unsigned mode, int& fd) override {
    if (int e = step(Op::CreateNew)) return e;
    return real().createNew(file, mode, fd);
  }
  int write(int fd, std::string_view data) override {
    if (int e = step(Op::Write)) return e;
    return real().write(fd, data);
  }
  int fsync(int fd) override {
    if (int e = step(Op::Fsync)) return e;
    return real().fsync(fd);
  }
  int close(int fd) override {
    // A failing close still releases the descriptor, as the real one does.
    const int e = step(Op::Close);
    const int r = real().close(fd);
    return e ? e : r;
  }
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (int e = step(Op::Rename)) return e;
    return real().rename(from, to);
  }
  int link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (int e = step(Op::Link)) return e;
    return real().link(from, to);
  }
  int unlink(const std::filesystem::path& file) override {
    if (int e = step(Op::Unlink)) return e;
    return real().unlink(file);
  }
  int fsyncDir(const std::filesystem::path& dir) override {
    if (int e = step(Op::FsyncDir)) return e;
    return real().fsyncDir(dir);
  }

 private:
  // Call count and planned failure of one step.
  struct Slot {
    int calls = 0;
    int failAt = 0;
    bool always = false;
    int error = 0;
  };
  Slot& slot(Op op) { return slots_[static_cast<int>(op)]; }
  int step(Op op) {
    auto& s = slot(op);
    ++s.calls;
    if (s.always || s.calls == s.failAt) return s.error;
    return 0;
  }
  static FileOps& real() { return posixFileOps(); }

  std::array<Slot, static_cast<int>(Op::Count)> slots_{};
  std::vector<std::filesystem::path> unreadable_;
  int readError_ = 0;
};

// True when this process can create files in a folder it may only read (root can).
inline bool writesIgnorePermissions(const std::filesystem::path& readOnlyDir) {
  const auto probe = readOnlyDir / "probe";
  std::ofstream out(probe);
  const bool wrote = static_cast<bool>(out);
  out.close();
  if (wrote) std::filesystem::remove(probe);
  return wrote;
}

// Every name in the folder that a write in progress uses.
inline bool tempFilesLeft(const std::filesystem::path& dir) {
  for (const auto& name : namesStartingWith(dir, "SaveFile"))
    if (name.ends_with(".tmp")) return true;
  return false;
}

// What a fresh store on the folder finds, as the next run of the game sees it.
struct Reloaded {
  std::map<std::string, bool> keys;
  SaveStore::SceneStates scenes;
  std::vector<std::string> lines;
};
// Opens a fresh store on the folder with the real file operations.
inline Reloaded reload(const std::filesystem::path& dir) {
  Log log;
  SaveStore store(dir, log);
  return {store.keys(), store.scenes(), log.lines()};
}

}  // namespace fv::test
