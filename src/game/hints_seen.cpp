#include "game/hints_seen.h"

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "save/file_ops.h"
#include "scenes/settings.h"

namespace fv {

namespace {

using nlohmann::json;

// The settings reader's own limits: a file beyond them is not read, so it is not ours to rewrite,
// and nothing written here may grow beyond them.
constexpr std::size_t kMaxSettingsBytes = Settings::kMaxFileBytes;
constexpr int kMaxSettingsDepth = Settings::kMaxDepth;
constexpr int kHintsPerStep = 3;

bool parseSettings(const std::string& text, json& doc) {
  std::string problem;
  return parseJson(text, doc, problem, kMaxSettingsDepth) && doc.is_object();
}

}  // namespace

HintsSeen::HintsSeen(std::filesystem::path settingsFile, Log& log)
    : HintsSeen(std::move(settingsFile), log, posixFileOps()) {}

HintsSeen::HintsSeen(std::filesystem::path settingsFile, Log& log, FileOps& files)
    : file_(std::move(settingsFile)), log_(log), files_(files) {
  read();
}

int HintsSeen::seen(const std::string& step) const {
  auto it = seen_.find(step);
  return it == seen_.end() ? 0 : it->second;
}

void HintsSeen::markSeen(const std::string& step, int count) {
  count = std::clamp(count, 0, kHintsPerStep);
  if (count <= seen(step)) return;
  seen_[step] = count;
  write();
}

// Reads what the file holds; a missing file, or one without "hintsSeen", means none seen.
// Entries that are not a count of 0 to 3 are left out.
void HintsSeen::read() {
  std::string text;
  if (files_.readFile(file_, kMaxSettingsBytes, text) != 0) return;
  json doc;
  if (!parseSettings(text, doc) || !doc.contains("hintsSeen")) return;
  const json& seen = doc["hintsSeen"];
  if (!seen.is_object()) return;
  for (const auto& [step, v] : seen.items())
    if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= kHintsPerStep)
      seen_[step] = v.get<int>();
}

bool HintsSeen::write() {
  const std::string name = file_.string();
  auto fail = [&](const std::string& what, int error) {
    log_.write("hints: " + name + ": " + what + ": " + errorText(error) +
               "; the hints seen are kept for this run");
    return false;
  };
  // The other settings in the file stay as they are; a file that is not a JSON object of
  // settings is the player's to mend, so it is not overwritten.
  json doc = json::object();
  std::string text;
  int rc = files_.readFile(file_, kMaxSettingsBytes, text);
  if (rc == 0) {
    if (!parseSettings(text, doc)) {
      log_.write("hints: " + name +
                 " is not a JSON object of settings; the hints seen are kept for this run");
      return false;
    }
  } else if (rc != ENOENT) {
    return fail("cannot be read", rc);
  }
  doc["hintsSeen"] = seen_;
  const std::string data = doc.dump(1) + "\n";
  if (data.size() > kMaxSettingsBytes) return fail("would grow too large", EFBIG);

  const std::filesystem::path temp = file_.string() + ".hints-new";
  int fd = -1;
  rc = files_.createNew(temp, 0600, fd);
  if (rc == EEXIST) {
    // Left by a run that stopped halfway; it never replaced the file.
    files_.unlink(temp);
    rc = files_.createNew(temp, 0600, fd);
  }
  if (rc != 0) return fail("cannot create " + temp.filename().string(), rc);
  rc = files_.write(fd, data);
  if (rc == 0) rc = files_.fsync(fd);
  int closed = files_.close(fd);
  if (rc == 0) rc = closed;
  if (rc == 0) rc = files_.rename(temp, file_);
  if (rc != 0) {
    files_.unlink(temp);
    return fail("cannot be written", rc);
  }
  files_.fsyncDir(file_.parent_path());
  return true;
}

}  // namespace fv
