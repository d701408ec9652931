#pragma once

#include <set>
#include <string>
#include <vector>

namespace fv {

// The save store as the game's code sees it: boolean progress keys in one default file, and the
// auto-save of the objects a scene marks.
class KeyStore {
 public:
  virtual ~KeyStore() = default;
  // The key exists, with this value, for every later test once the call returns.
  virtual void saveBool(const std::string& key, bool value) = 0;
  virtual bool loadBool(const std::string& key, bool fallback) = 0;
  virtual bool hasKey(const std::string& key) = 0;
  // Deletes the default save file, given by its name: every key and every saved object state.
  virtual void deleteFile(const std::string& name) = 0;
  // Records the shown state of the marked objects of the scene that is running now.
  virtual void autoSaveNow() = 0;
  // The default save file's name, "SaveFile" plus the store's extension.
  virtual std::string defaultFileName() const = 0;
  // Progress made now may not last: writes are failing, or the saved game could not be read and
  // this run saves apart from it.
  virtual bool cannotSave() { return false; }
  // A damaged save file was set aside when the game started.
  virtual bool damagedSetAside() { return false; }
  // True the first time this run asks about telling the player `notice`, false ever after, so
  // that each notice is shown once a run whichever scene asks.
  virtual bool firstNotice(const std::string& notice) { return noticed_.insert(notice).second; }

 private:
  std::set<std::string> noticed_;
};

// Plays sound clips. In a window this is the mixer; headless it only records.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // One-shot play of a clip, over whatever else is playing.
  virtual void playOneShot(const std::string& clip) = 0;
  // Starts or stops a looping clip on a channel identified by `loopId`.
  virtual void startLoop(int loopId, const std::string& clip) = 0;
  virtual void stopLoop(int loopId) = 0;
  // Pauses or resumes everything (the app in the background, an interstitial on screen).
  virtual void setPaused(bool paused) = 0;
};

// What the game asks of the device besides drawing and sound.
class Device {
 public:
  virtual ~Device() = default;
  // True for Japanese, false for every other language, an undetermined one included.
  virtual bool languageIsJapanese() = 0;
  // The internet is reachable by any kind of connection. Cheap enough to call every frame.
  virtual bool internetReachable() = 0;
  // Opens a URL in the browser. Returns false when the platform refused it.
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace fv
