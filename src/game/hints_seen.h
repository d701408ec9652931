#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/log.h"

namespace fv {

class FileOps;

// How many hints of each step the player has already seen, kept under "hintsSeen" in the
// player's settings.json beside the other settings, never among the progress keys. Every change
// is written at once, atomically: a temporary file in the same folder, flushed, renamed over.
class HintsSeen {
 public:
  HintsSeen(std::filesystem::path settingsFile, Log& log);
  HintsSeen(std::filesystem::path settingsFile, Log& log, FileOps& files);

  // Hints seen of this step, 0 to 3.
  int seen(const std::string& step) const;
  // Records that the first `count` hints of the step have been seen; a smaller count than
  // before changes nothing. A write that fails is one log line, and the count stays for this run.
  void markSeen(const std::string& step, int count);

 private:
  void read();
  bool write();

  std::filesystem::path file_;
  Log& log_;
  FileOps& files_;
  std::map<std::string, int> seen_;
};

}  // namespace fv
