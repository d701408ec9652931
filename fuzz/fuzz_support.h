#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Small helpers shared by the fuzz targets.
namespace fv::fuzz {

// The input bytes as a string.
inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own under /tmp, made on first use and removed when the process
// exits normally. Nothing a target writes goes anywhere else.
inline const std::filesystem::path& processFolder() {
  // A plain array, since static objects with destructors are gone before the exit handler runs.
  static char name[] = "/tmp/fv-fuzz-XXXXXX";
  static const std::filesystem::path folder = [] {
    if (!::mkdtemp(name)) {
      std::perror("fuzz: cannot make a temp folder under /tmp");
      std::abort();
    }
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(name, ec);
    });
    return std::filesystem::path(name);
  }();
  return folder;
}

// Writes bytes to a file, replacing it; aborts when it cannot, since the run would test nothing.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
    std::abort();
  }
}

// A whole file's bytes, or an empty string when it cannot be read.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Reports a broken property of the code under test and stops, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace fv::fuzz
