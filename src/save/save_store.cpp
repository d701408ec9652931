#include "save/save_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/json_read.h"

namespace fv {

namespace {

using nlohmann::json;

constexpr unsigned kFileMode = 0600;
constexpr unsigned kFolderMode = 0700;

// A name in double quotes, for log lines.
std::string quoted(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

std::string quoted(const std::filesystem::path& p) {
  return quoted(p.string());
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
  // Appends to the file name itself: "a/SaveFile.sav" and ".bak" give "a/SaveFile.sav.bak", where
  // the / operator would give "a/SaveFile.sav/.bak".
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

// The file system has no hard links (or refuses one here), so the backup is made by a rename.
bool linkUnsupported(int error) {
  // Only these errors lead keepBackup() to its rename. Others, such as a full disk, are real
  // failures and stop the write.
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS ||
         error == EXDEV || error == EMLINK;
}

// Local time as "20250131-235959", for the names of damaged files.
std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// Checks the shape of a parsed save file and takes its keys and scenes. A member may be
// missing (nothing saved of that kind); one of the wrong type makes the whole file bad.
bool readDocument(const json& doc, std::map<std::string, bool>& keys,
                  SaveStore::SceneStates& scenes, std::string& problem) {
  if (!doc.is_object()) {
    problem = "the top level is not an object";
    return false;
  }
  const auto format = doc.find("format");
  if (format == doc.end()) {
    problem = "\"format\" is missing";
    return false;
  }
  if (!format->is_number() || *format != SaveStore::kFormat) {
    problem = "\"format\" is " + describeJson(*format) + ", expected " +
              std::to_string(SaveStore::kFormat);
    return false;
  }
  if (const auto k = doc.find("keys"); k != doc.end()) {
    if (!k->is_object()) {
      problem = "\"keys\" is not an object";
      return false;
    }
    for (const auto& [name, value] : k->items()) {
      if (!value.is_boolean()) {
        problem = "key " + quoted(name) + " is not true or false";
        return false;
      }
      keys[name] = value.get<bool>();
    }
  }
  if (const auto s = doc.find("scenes"); s != doc.end()) {
    if (!s->is_object()) {
      problem = "\"scenes\" is not an object";
      return false;
    }
    for (const auto& [scene, objects] : s->items()) {
      if (!objects.is_object()) {
        problem = "scene " + quoted(scene) + " is not an object";
        return false;
      }
      auto& states = scenes[scene];
      for (const auto& [path, active] : objects.items()) {
        if (!active.is_boolean()) {
          problem =
              "object " + quoted(path) + " of scene " + quoted(scene) + " is not true or false";
          return false;
        }
        states[path] = active.get<bool>();
      }
    }
  }
  return true;
}

}  // namespace

SaveStore::SaveStore(std::filesystem::path folder, Log& log)
    : SaveStore(std::move(folder), log, posixFileOps()) {}

SaveStore::SaveStore(std::filesystem::path folder, Log& log, FileOps& ops)
    : folder_(folder.empty() ? std::filesystem::path(".") : std::move(folder)),
      log_(log),
      ops_(ops) {
  // A failure here is only logged: the game runs from memory, and since `folderReady_` stays
  // false, the next persist() tries again.
  if (const int e = ensureFolder(); e != 0)
    log_.write("save: cannot create the save folder " + quoted(folder_) + ": " + errorText(e));
  load();
}

std::string SaveStore::defaultFileName() {
  return "SaveFile.sav";
}

std::filesystem::path SaveStore::filePath() const {
  return folder_ / defaultFileName();
}

std::filesystem::path SaveStore::backupPath() const {
  return withSuffix(filePath(), ".bak");
}

std::filesystem::path SaveStore::sidePath() const {
  return withSuffix(filePath(), ".side");
}

std::filesystem::path SaveStore::tempPath() const {
  return withSuffix(targetPath(), ".tmp");
}

std::filesystem::path SaveStore::backupTempPath() const {
  return withSuffix(backupPath(), ".tmp");
}

int SaveStore::ensureFolder() {
  if (folderReady_) return 0;
  std::filesystem::path sofar;
  // Walks from the outermost part inwards: "/a/b" is checked as "/", "/a" and "/a/b".
  for (const auto& part : folder_) {
    sofar /= part;
    if (ops_.exists(sofar) == 0) continue;
    const int e = ops_.makeDir(sofar, kFolderMode);
    // EEXIST is accepted because the folder may have appeared since the check above.
    if (e != 0 && e != EEXIST) return e;
    // A new folder's name is on disk only once the folder that holds it has been synced.
    if (e == 0) {
      // A relative folder such as "saves" has no parent path, so the current folder is the one to
      // sync.
      const auto parent =
          sofar.has_parent_path() ? sofar.parent_path() : std::filesystem::path(".");
      if (const int synced = ops_.fsyncDir(parent); synced != 0) return synced;
    }
  }
  folderReady_ = true;
  return 0;
}

void SaveStore::load() {
  // What a write cut short by a kill leaves behind.
  ops_.unlink(withSuffix(filePath(), ".tmp"));
  ops_.unlink(withSuffix(sidePath(), ".tmp"));
  ops_.unlink(backupTempPath());

  std::string problem;
  const ReadResult main = readWithRetries(filePath(), problem);
  if (main == ReadResult::Loaded) {
    dropSideFile();
    return;
  }
  if (main == ReadResult::Unreadable) {
    saveToTheSide(filePath(), problem);
    return;
  }

  std::string line;
  if (main == ReadResult::Bad) {
    std::filesystem::path movedTo;
    line = "save: " + quoted(filePath()) + " is damaged (" + problem + ")";
    if (const int e = moveAside(filePath(), movedTo); e == 0) {
      line += "; moved it aside to " + quoted(movedTo);
    } else {
      damaged_.push_back(filePath());
      line += "; could not move it aside: " + errorText(e);
    }
    setAside_ = true;
  }

  std::string backupProblem;
  const ReadResult backup = readWithRetries(backupPath(), backupProblem);
  if (backup == ReadResult::Unreadable) {
    if (!line.empty()) log_.write(line);
    saveToTheSide(backupPath(), backupProblem);
    return;
  }
  if (backup == ReadResult::Loaded) {
    line += line.empty() ? "save: " + quoted(filePath()) + " is missing; loaded the backup "
                         : "; loaded the backup ";
    line += quoted(backupPath());
  } else if (!line.empty()) {
    line += "; starting with nothing saved";
  }
  if (!line.empty()) log_.write(line);

  if (backup == ReadResult::Bad) {
    std::filesystem::path movedTo;
    std::string bline =
        "save: the backup " + quoted(backupPath()) + " is damaged (" + backupProblem + ")";
    if (const int e = moveAside(backupPath(), movedTo); e == 0) {
      bline += "; moved it aside to " + quoted(movedTo);
    } else {
      damaged_.push_back(backupPath());
      bline += "; could not move it aside: " + errorText(e);
    }
    setAside_ = true;
    log_.write(bline);
  }
  if (backup == ReadResult::Loaded) {
    dropSideFile();
    return;
  }
  // Neither file holds anything: what an earlier run saved to the side is all there is.
  std::string sideProblem;
  if (ops_.exists(sidePath()) == 0 &&
      readCandidate(sidePath(), sideProblem) == ReadResult::Loaded) {
    log_.write("save: no save file; loaded " + quoted(sidePath()) +
               ", saved by a run that could not read it");
  }
}

SaveStore::ReadResult SaveStore::readCandidate(const std::filesystem::path& file,
                                               std::string& problem) {
  std::string text;
  const int e = ops_.readFile(file, kMaxFileBytes, text);
  if (e == ENOENT) return ReadResult::Missing;
  if (e == EFBIG) {
    problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return ReadResult::Bad;
  }
  // A link, a folder or a device in the file's place is no save file of ours.
  if (e == ELOOP || e == EISDIR || e == EINVAL) {
    problem = "not a regular file: " + errorText(e);
    return ReadResult::Bad;
  }
  // Something is there that cannot be read now; that says nothing about what it holds.
  if (e != 0) {
    problem = "cannot be read: " + errorText(e);
    return ReadResult::Unreadable;
  }
  if (text.empty()) {
    problem = "the file is empty";
    return ReadResult::Bad;
  }
  json doc;
  std::string parseProblem;
  if (!parseJson(text, doc, parseProblem, 16)) {
    problem = parseProblem;
    return ReadResult::Bad;
  }
  std::map<std::string, bool> keys;
  SceneStates scenes;
  if (!readDocument(doc, keys, scenes, problem)) return ReadResult::Bad;
  keys_ = std::move(keys);
  scenes_ = std::move(scenes);
  return ReadResult::Loaded;
}

SaveStore::ReadResult SaveStore::readWithRetries(const std::filesystem::path& file,
                                                 std::string& problem) {
  ReadResult r = readCandidate(file, problem);
  for (int attempt = 1; attempt < kReadAttempts && r == ReadResult::Unreadable; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    r = readCandidate(file, problem);
  }
  return r;
}

void SaveStore::saveToTheSide(const std::filesystem::path& unreadable, const std::string& problem) {
  side_ = true;
  keys_.clear();
  scenes_.clear();
  std::string line = "save: " + quoted(unreadable) + " " + problem + " (tried " +
                     std::to_string(kReadAttempts) +
                     " times); left it in place, this run saves to " + quoted(sidePath());
  std::string sideProblem;
  const ReadResult side = readCandidate(sidePath(), sideProblem);
  if (side == ReadResult::Loaded) {
    line += ", loaded as an earlier such run left it";
  } else if (side == ReadResult::Bad) {
    // Only ever this kind of run's own stopgap: a damaged one is not worth keeping.
    keys_.clear();
    scenes_.clear();
    ops_.unlink(sidePath());
    line += ", which was damaged (" + sideProblem + ") and is gone";
  }
  log_.write(line);
}

void SaveStore::dropSideFile() {
  if (ops_.exists(sidePath()) != 0) return;
  if (ops_.unlink(sidePath()) == 0) {
    ops_.fsyncDir(folder_);
    log_.write("save: " + quoted(filePath()) + " reads again; removed " + quoted(sidePath()) +
               ", saved while it could not be read");
  }
}

int SaveStore::moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
  const std::string stem = ".corrupt-" + timestamp();
  for (int n = 0; n < 1000; ++n) {
    const auto candidate = withSuffix(file, n == 0 ? stem : stem + "-" + std::to_string(n));
    const int taken = ops_.exists(candidate);
    if (taken == 0) continue;
    if (taken != ENOENT) return taken;
    if (const int e = ops_.rename(file, candidate); e != 0) return e;
    ops_.fsyncDir(folder_);
    movedTo = candidate;
    pruneCorrupt();
    return 0;
  }
  return EEXIST;
}

void SaveStore::pruneCorrupt() {
  std::vector<std::string> names;
  if (ops_.listDir(folder_, names) != 0) return;
  // Oldest first: by the time in the name, then by the number that tells one second's apart.
  using Entry = std::tuple<std::string, long, std::string>;
  std::vector<Entry> corrupt;
  const std::string prefix = defaultFileName();
  const std::string marker = ".corrupt-";
  for (const auto& name : names) {
    const auto at = name.find(marker);
    if (!name.starts_with(prefix) || at == std::string::npos) continue;
    std::string stamp = name.substr(at + marker.size());
    long n = 0;
    // "20250131-235959" or "20250131-235959-3"
    if (stamp.size() > 16 && stamp[15] == '-') {
      n = std::strtol(stamp.c_str() + 16, nullptr, 10);
      stamp.resize(15);
    }
    corrupt.emplace_back(stamp, n, name);
  }
  if (corrupt.size() <= static_cast<std::size_t>(kMaxCorruptFiles)) return;
  std::sort(corrupt.begin(), corrupt.end());
  const std::size_t extra = corrupt.size() - kMaxCorruptFiles;
  for (std::size_t i = 0; i < extra; ++i) {
    const std::string& name = std::get<2>(corrupt[i]);
    if (ops_.unlink(folder_ / name) == 0)
      log_.write("save: removed the oldest damaged file " + quoted(folder_ / name) + ", keeping " +
                 std::to_string(kMaxCorruptFiles));
  }
  ops_.fsyncDir(folder_);
}

int SaveStore::settleDamaged(std::string& step) {
  while (!damaged_.empty()) {
    const std::filesystem::path file = damaged_.back();
    // The file is already gone, so nothing is left to protect.
    if (ops_.exists(file) == ENOENT) {
      damaged_.pop_back();
      continue;
    }
    std::filesystem::path movedTo;
    // The entry stays in the list on failure, which makes the next save or delete try it again.
    if (const int e = moveAside(file, movedTo); e != 0) {
      step = "moving the damaged " + file.filename().string() + " aside";
      return e;
    }
    log_.write("save: moved the damaged " + quoted(file) + " aside to " + quoted(movedTo));
    damaged_.pop_back();
  }
  return 0;
}

void SaveStore::saveBool(const std::string& key, bool value) {
  const auto it = keys_.find(key);
  // An unchanged value skips the disk, except while a write is pending: then memory already holds
  // the value but the file may not.
  if (it != keys_.end() && it->second == value && !pending_) return;
  keys_[key] = value;
  persist();
}

bool SaveStore::loadBool(const std::string& key, bool fallback) const {
  const auto it = keys_.find(key);
  return it == keys_.end() ? fallback : it->second;
}

bool SaveStore::hasKey(const std::string& key) const {
  return keys_.contains(key);
}

void SaveStore::saveSceneState(const std::string& scene, const ObjectStates& states) {
  const auto it = scenes_.find(scene);
  if (it != scenes_.end() && it->second == states && !pending_) return;
  scenes_[scene] = states;
  persist();
}

const SaveStore::ObjectStates* SaveStore::sceneState(const std::string& scene) const {
  const auto it = scenes_.find(scene);
  // Points into the map: it stays valid until deleteFile() clears the scenes, and a later save of
  // the same scene changes what it shows.
  return it == scenes_.end() ? nullptr : &it->second;
}

void SaveStore::deleteFile(const std::string& name) {
  if (name != defaultFileName()) {
    log_.write("save: refused to delete " + quoted(name) + ": only " + quoted(defaultFileName()) +
               " can be deleted");
    return;
  }
  // Memory is cleared before the disk is touched, so the game sees the delete even if the files
  // cannot be removed yet.
  keys_.clear();
  scenes_.clear();
  std::string step;
  int e = ensureFolder();
  if (e != 0) step = "creating the folder";
  // Comes before the removal so that damaged files are set aside, not deleted.
  if (e == 0) e = settleDamaged(step);
  if (e == 0) e = removeFiles(step);
  // `pending_` makes the next save or flush() run persist(); this flag makes that run remove the
  // old files first. Otherwise the deleted save would be kept as the backup and could come back.
  deletePending_ = e != 0;
  pending_ = e != 0;
  if (e != 0)
    log_.write("save: could not delete " + quoted(filePath()) + " (" + step + "): " + errorText(e) +
               "; the next save tries again");
}

void SaveStore::flush() {
  if (pending_) persist();
}

void SaveStore::persist() {
  std::string step;
  int e = ensureFolder();
  if (e != 0) step = "creating the folder";
  if (e == 0) e = settleDamaged(step);
  if (e == 0 && deletePending_) {
    e = removeFiles(step);
    if (e == 0) deletePending_ = false;
  }
  // After a delete that has just reached the disk, an empty state needs no file at all.
  const bool nothingToWrite =
      keys_.empty() && scenes_.empty() && ops_.exists(targetPath()) == ENOENT;
  if (e == 0 && !nothingToWrite) {
    const std::string text = serialize();
    // A file the next run would refuse to read is worse than the file there now.
    if (text.size() > kMaxFileBytes) {
      pending_ = true;
      log_.write("save: refused to write " + quoted(targetPath()) + ": it would be " +
                 std::to_string(text.size()) + " bytes, more than the " +
                 std::to_string(kMaxFileBytes) + " a save file may have; kept in memory");
      return;
    }
    e = writeFile(text, step);
  }
  pending_ = e != 0;
  // The folder itself may have gone: the next write makes it again.
  if (e == ENOENT) folderReady_ = false;
  if (e != 0)
    log_.write("save: could not write " + quoted(targetPath()) + " (" + step +
               "): " + errorText(e) + "; kept in memory, the next save tries again");
}

int SaveStore::writeFile(const std::string& text, std::string& step) {
  const auto temp = tempPath();
  ops_.unlink(temp);
  int fd = -1;
  step = "create";
  int e = ops_.createNew(temp, kFileMode, fd);
  if (e != 0) return e;
  step = "write";
  e = ops_.write(fd, text);
  if (e == 0) {
    step = "fsync";
    e = ops_.fsync(fd);
  }
  if (const int closed = ops_.close(fd); e == 0 && closed != 0) {
    step = "close";
    e = closed;
  }
  // The side file has no backup: the backup belongs to the file that could not be read.
  if (e == 0 && !side_) e = keepBackup(step);
  if (e == 0) {
    step = "rename";
    e = ops_.rename(temp, targetPath());
  }
  if (e != 0) {
    ops_.unlink(temp);
    return e;
  }
  step = "fsync folder";
  return ops_.fsyncDir(folder_);
}

int SaveStore::keepBackup(std::string& step) {
  step = "backup";
  const auto backupTemp = backupTempPath();
  ops_.unlink(backupTemp);
  // Linking keeps the save file under its own name throughout. It goes through a temporary name
  // because link() cannot replace an existing backup.
  int e = ops_.link(filePath(), backupTemp);
  // No save file yet (or only a backup after a fall-back): the backup stays as it is.
  if (e == ENOENT) return 0;
  if (e == 0) {
    e = ops_.rename(backupTemp, backupPath());
    // When the backup already is the save file (a write failed after making it), the rename
    // between two names of one file does nothing and leaves the temporary name behind.
    ops_.unlink(backupTemp);
    return e;
  }
  if (!linkUnsupported(e)) return e;
  // Without hard links the save file itself becomes the backup; until the new file is renamed
  // into its place only the backup exists, and loading falls back to it.
  e = ops_.rename(filePath(), backupPath());
  return e == ENOENT ? 0 : e;
}

int SaveStore::removeFiles(std::string& step) {
  step = "delete";
  // A run that could not read the save file deletes only what it saved itself.
  const std::vector<std::filesystem::path> files =
      side_ ? std::vector{sidePath()} : std::vector{backupPath(), filePath(), sidePath()};
  for (const auto& file : files) {
    if (const int e = ops_.unlink(file); e != 0 && e != ENOENT) return e;
  }
  ops_.unlink(tempPath());
  if (!side_) ops_.unlink(backupTempPath());
  step = "fsync folder";
  return ops_.fsyncDir(folder_);
}

std::string SaveStore::serialize() const {
  const json doc = {{"format", kFormat}, {"keys", keys_}, {"scenes", scenes_}};
  // Compact: the file holds no more bytes than the reader's limit counts.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace fv
