#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/log.h"
#include "save/file_ops.h"

namespace fv {

// The durable file behind the progress keys and the auto-saved object state: one JSON file,
// SaveFile.sav, in the player's data folder, with the previous good file kept as SaveFile.sav.bak.
// Every change is on disk when the call that made it returns. A damaged file is moved aside and
// never stops the game. A file that cannot be read (a failing disk, a permission) is not
// damaged: it stays where it is, untouched, and this run saves to SaveFile.sav.side instead, so
// that the next run that can read it finds the player's progress whole. Called on the main
// thread only.
class SaveStore {
 public:
  // The auto-saved state of one scene: object path -> active flag.
  using ObjectStates = std::map<std::string, bool>;
  // The auto-saved state of every scene, by scene name.
  using SceneStates = std::map<std::string, ObjectStates>;

  // The version written into the file; a file of any other version is not ours to read.
  static constexpr int kFormat = 1;
  // A save file larger than this is taken for damaged rather than read into memory.
  // The writer refuses to make a file the reader would refuse.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
  // How often a file that fails to read is tried before the run gives up on it.
  static constexpr int kReadAttempts = 3;
  // How many damaged files set aside are kept; the oldest goes first.
  static constexpr int kMaxCorruptFiles = 3;

  // Creates the folder (mode 0700) if missing, then loads the save file.
  SaveStore(std::filesystem::path folder, Log& log);
  // The same over other file operations, e.g. ones that fail on purpose.
  SaveStore(std::filesystem::path folder, Log& log, FileOps& ops);
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // "SaveFile.sav", the only name deleteFile() accepts.
  static std::string defaultFileName();
  // The folder the store writes in, and nowhere else.
  const std::filesystem::path& folder() const { return folder_; }
  // folder / "SaveFile.sav"
  std::filesystem::path filePath() const;
  // folder / "SaveFile.sav.bak": the file as it was before the last write.
  std::filesystem::path backupPath() const;
  // folder / "SaveFile.sav.side": where a run that could not read the save file saves.
  std::filesystem::path sidePath() const;

  // Stores a key; it is on disk when the call returns (or, after a failed write, in memory).
  void saveBool(const std::string& key, bool value);
  // The key's value, or `fallback` when it was never saved.
  bool loadBool(const std::string& key, bool fallback) const;
  // The key was saved, with either value, since the file was last deleted.
  bool hasKey(const std::string& key) const;
  // Every key held now.
  const std::map<std::string, bool>& keys() const { return keys_; }

  // Deletes the save file and its backup, given the default file's name; any other name is
  // logged and refused. Afterwards no key and no object state exists.
  void deleteFile(const std::string& name);

  // Replaces one scene's recorded object states, durably.
  void saveSceneState(const std::string& scene, const ObjectStates& states);
  // That scene's recorded object states, or null when none were saved.
  const ObjectStates* sceneState(const std::string& scene) const;
  // Every scene's recorded object states.
  const SceneStates& scenes() const { return scenes_; }

  // The last write (or delete) failed: the state is kept in memory and the next write tries
  // again.
  bool writePending() const { return pending_; }
  // Writes now if an earlier write failed (e.g. before the app goes to the background).
  void flush();

  // The save file (or the backup it needed) could not be read at load; this run saves to
  // sidePath() and leaves both files alone.
  bool savingToTheSide() const { return side_; }
  // A damaged file was moved aside when this run loaded.
  bool damagedSetAside() const { return setAside_; }

 private:
  // The result of reading one candidate file.
  enum class ReadResult { Loaded, Missing, Bad, Unreadable };

  // Where a write puts the new file, and the new backup, before renaming them into place.
  std::filesystem::path tempPath() const;
  std::filesystem::path backupTempPath() const;
  // Creates the folder and any missing parent, each with mode 0700; 0 or errno.
  int ensureFolder();
  void load();
  // Reads one file into the keys and scenes, or says what is wrong with it.
  ReadResult readCandidate(const std::filesystem::path& file, std::string& problem);
  // The same, trying again a few times while the file exists but cannot be read.
  ReadResult readWithRetries(const std::filesystem::path& file, std::string& problem);
  // Leaves the unreadable file in place and makes this run save to the side file.
  void saveToTheSide(const std::filesystem::path& unreadable, const std::string& problem);
  // Removes the side file once the real save file loads again.
  void dropSideFile();
  // Keeps at most kMaxCorruptFiles damaged files, removing the oldest.
  void pruneCorrupt();
  // Renames a damaged file to "<name>.corrupt-<time>", never over an existing file.
  int moveAside(const std::filesystem::path& file, std::filesystem::path& movedTo);
  // Retries moving aside the damaged files that could not be moved when they were found.
  int settleDamaged(std::string& step);
  // Writes the whole state; logs one line and sets `pending_` on failure.
  void persist();
  // Writes the text to a temporary file and puts it in the place of the file this run saves to.
  int writeFile(const std::string& text, std::string& step);
  // The file this run saves to: the save file, or the side file.
  std::filesystem::path targetPath() const { return side_ ? sidePath() : filePath(); }
  // Makes the file about to be replaced the backup.
  int keepBackup(std::string& step);
  // Removes the save file and its backup, durably.
  int removeFiles(std::string& step);
  // The whole state as the file's JSON text.
  std::string serialize() const;

  std::filesystem::path folder_;
  // Where failures and damaged files are reported, one line each.
  Log& log_;
  FileOps& ops_;
  // What the game sees; the file holds the same unless `pending_`.
  std::map<std::string, bool> keys_;
  SceneStates scenes_;
  // Damaged files still waiting to be moved aside; no write may replace them before that.
  std::vector<std::filesystem::path> damaged_;
  // The folder has been made (or found); cleared when it has gone.
  bool folderReady_ = false;
  bool pending_ = false;
  // A delete has not reached the disk yet: the next write removes the old files first.
  bool deletePending_ = false;
  bool side_ = false;
  bool setAside_ = false;
};

}  // namespace fv
