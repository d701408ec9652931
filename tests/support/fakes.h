#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services.h"

namespace fv::test {

// Progress keys in memory, with what happened to the file and a hook on the auto-save.
class MemoryStore : public KeyStore {
 public:
  void saveBool(const std::string& k, bool v) override { keys[k] = v; }
  bool loadBool(const std::string& k, bool f) override {
    auto it = keys.find(k);
    return it == keys.end() ? f : it->second;
  }
  bool hasKey(const std::string& k) override { return keys.count(k) > 0; }
  void deleteFile(const std::string& name) override {
    deleted.push_back(name);
    keys.clear();
  }
  void autoSaveNow() override {
    ++autoSaves;
    if (onAutoSave) onAutoSave();
  }
  std::string defaultFileName() const override { return "SaveFile.sav"; }

  std::map<std::string, bool> keys;
  std::vector<std::string> deleted;
  int autoSaves = 0;
  std::function<void()> onAutoSave;
};

// Sound that goes nowhere, with a record of what would have played.
class SilentAudio : public AudioOut {
 public:
  void playOneShot(const std::string& clip) override { played.push_back(clip); }
  void startLoop(int, const std::string& clip) override { loops.push_back("+" + clip); }
  void stopLoop(int) override { loops.push_back("-"); }
  void setPaused(bool) override {}
  std::vector<std::string> played, loops;
};

// A device whose language and reachability the test sets, and that records the URLs it was
// asked to open.
class FakeDevice : public Device {
 public:
  bool languageIsJapanese() override { return japanese; }
  bool internetReachable() override { return reachable; }
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  bool japanese = false;
  bool reachable = true;
  std::vector<std::string> opened;
};

}  // namespace fv::test
