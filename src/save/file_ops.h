#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// Every file operation the save store makes, one call per step, so that a test can fail any
// single step. Each returns 0 on success or the errno value of the failure.
class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates one folder (not its parents) with this mode; EEXIST when it is already there.
  virtual int makeDir(const std::filesystem::path& dir, unsigned mode) = 0;
  // 0 when something exists at `path` (a symlink is not followed), ENOENT when nothing does.
  virtual int exists(const std::filesystem::path& path) = 0;
  // Reads a whole regular file into `out`; ENOENT when missing, EFBIG beyond `maxBytes`.
  virtual int readFile(const std::filesystem::path& file, std::size_t maxBytes,
                       std::string& out) = 0;
  // Creates a new file for writing only, failing with EEXIST when the name is taken.
  virtual int createNew(const std::filesystem::path& file, unsigned mode, int& fd) = 0;
  // Writes all of `data`, however many calls that takes.
  virtual int write(int fd, std::string_view data) = 0;
  // Makes what was written to the file durable.
  virtual int fsync(int fd) = 0;
  // Releases the descriptor, which is gone even when this reports an error.
  virtual int close(int fd) = 0;
  // Atomically replaces `to` by `from`.
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // A second name for the same file; EEXIST when `to` is taken.
  virtual int link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes one name of a file.
  virtual int unlink(const std::filesystem::path& file) = 0;
  // Makes the folder's entries (new names, renames, removals) durable.
  virtual int fsyncDir(const std::filesystem::path& dir) = 0;
  // The names of the folder's entries, in no particular order.
  virtual int listDir(const std::filesystem::path& dir, std::vector<std::string>& names);
};

// The real operations, on POSIX calls.
FileOps& posixFileOps();

// The OS's text for an errno value, e.g. "No space left on device".
std::string errorText(int error);

}  // namespace fv
