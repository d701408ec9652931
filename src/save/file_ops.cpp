/*
 * Carries out the save store's file steps and turns each outcome into 0 or an errno value. The
 * caller owns the descriptor that createNew hands out and passes it through write and fsync to
 * close, while readFile and fsyncDir open and close their own. Nothing is remembered between
 * calls, so the order that makes a save durable (write, fsync, close, rename, then fsyncDir) is
 * the caller's to keep.
 */
#include "save/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fv {

namespace {

// Retries a call that the delivery of a signal interrupted.
template <class F>
auto retryEintr(F f) {
  for (;;) {
    auto r = f();
    if (r >= 0 || errno != EINTR) return r;
  }
}

// The POSIX file calls, each returning 0 or errno.
class PosixFileOps final : public FileOps {
 public:
  int makeDir(const std::filesystem::path& dir, unsigned mode) override {
    return ::mkdir(dir.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
  }

  int exists(const std::filesystem::path& path) override {
    // lstat looks at the name itself, so a link whose target is gone still counts as existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? 0 : errno;
  }

  int readFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) override {
    out.clear();
    // With O_NOFOLLOW a symlink as the last part of the path fails with ELOOP, which the save
    // store takes for a bad file, not an unreadable one.
    const int fd =
        retryEintr([&] { return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); });
    if (fd < 0) return errno;
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      error = errno;
    } else if (!S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
      char buffer[16384];
      for (;;) {
        const ssize_t n = retryEintr([&] { return ::read(fd, buffer, sizeof buffer); });
        if (n < 0) {
          error = errno;
          break;
        }
        if (n == 0) break;
        // Checked before appending, so `out` never outgrows the limit. With maxBytes 20000, reads
        // of 16384 and 3616 bytes fit exactly; one byte more gives EFBIG.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
          error = EFBIG;
          break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
    // A failure part way through must not leave the caller half a file.
    if (error != 0) out.clear();
    return error;
  }

  int createNew(const std::filesystem::path& file, unsigned mode, int& fd) override {
    fd = retryEintr([&] {
      return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(mode));
    });
    return fd >= 0 ? 0 : errno;
  }

  int write(int fd, std::string_view data) override {
    // A write may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the
    // other 6. Empty data succeeds without a call.
    while (!data.empty()) {
      const ssize_t n = retryEintr([&] { return ::write(fd, data.data(), data.size()); });
      if (n < 0) return errno;
      // Without this, a call that makes no progress would loop forever.
      if (n == 0) return EIO;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }

  int fsync(int fd) override {
    return retryEintr([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
  }

  int close(int fd) override {
    // A close that a signal interrupts has still released the descriptor: never retry it.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int link(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }

  int unlink(const std::filesystem::path& file) override {
    return ::unlink(file.c_str()) == 0 ? 0 : errno;
  }

  int fsyncDir(const std::filesystem::path& dir) override {
    const int fd =
        retryEintr([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return errno;
    // The error is taken before the close below, which could change errno.
    int error = retryEintr([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; their renames are as durable as they get.
    if (error == EINVAL) error = 0;
    return error;
  }
};

}  // namespace

int FileOps::listDir(const std::filesystem::path& dir, std::vector<std::string>& names) {
  names.clear();
  // The error_code overloads report failures without throwing; a listing that fails midway is
  // discarded whole.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) names.clear();
  return ec ? ec.value() : 0;
}

FileOps& posixFileOps() {
  static PosixFileOps ops;
  return ops;
}

std::string errorText(int error) {
  // The returned string is a copy, since a later strerror call may overwrite its buffer.
  return std::strerror(error);
}

}  // namespace fv
