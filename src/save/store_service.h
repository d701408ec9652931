#pragma once

#include <string>

#include "engine/scene.h"
#include "engine/services.h"
#include "save/save_store.h"

namespace fv {

// The save store as the game and the engine use it: the progress keys of KeyStore, and the
// auto-save that records which marked objects of a scene are shown and puts them back when the
// scene loads again.
class StoreService final : public KeyStore {
 public:
  explicit StoreService(SaveStore& store);

  // The scene whose marked objects autoSaveNow() records; null when none is running.
  void setCurrentScene(Scene* scene) { current_ = scene; }
  Scene* currentScene() const { return current_; }

  // The progress keys, on the store's default file.
  void saveBool(const std::string& key, bool value) override;
  bool loadBool(const std::string& key, bool fallback) override;
  bool hasKey(const std::string& key) override;
  void deleteFile(const std::string& name) override;
  // Records the current scene's marked objects; nothing when no scene is current.
  void autoSaveNow() override;
  std::string defaultFileName() const override;
  bool cannotSave() override;
  bool damagedSetAside() override;

  // Every object marked for the auto-save: its path -> its own active flag.
  static SaveStore::ObjectStates capture(const Scene& scene);
  // Puts back the saved active flags of the scene's marked objects, and makes it the current
  // scene. Paths in the file that the scene lacks are ignored; marked objects the file does not
  // name keep the scene's state.
  void restore(Scene& scene);
  // Records the scene only when its marked objects differ from what is stored.
  void autoSaveIfChanged(Scene& scene);

  // The file behind this service.
  SaveStore& store() const { return store_; }

 private:
  SaveStore& store_;
  Scene* current_ = nullptr;
};

}  // namespace fv
