#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fv {

// The debug log: plain lines, never shown to the player. It keeps every line so that tests and
// scripts can read them back, and it may be written from any thread.
class Log {
 public:
  // Called for every line, under the log's lock, e.g. to echo lines to the console.
  using Sink = std::function<void(const std::string&)>;

  void write(std::string line);
  void setSink(Sink sink);

  std::size_t size() const;
  // A copy of the lines from index `from` on.
  std::vector<std::string> linesFrom(std::size_t from) const;
  std::vector<std::string> lines() const { return linesFrom(0); }
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  Sink sink_;
};

// Writes a boolean the way the game's diagnostics do: "True" or "False".
inline const char* truthText(bool value) {
  return value ? "True" : "False";
}

}  // namespace fv
