#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ads/ad_sdk.h"
#include "ads/ad_settings.h"
#include "app/options.h"
#include "engine/behaviour.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/hints_seen.h"
#include "save/save_store.h"
#include "save/store_service.h"
#include "scenes/settings.h"

namespace fv {

// Where a run of the game keeps and finds its files.
struct SessionPaths {
  std::filesystem::path saveDir;
  std::filesystem::path content;
  std::filesystem::path sounds;
};

// The content folder and generated sounds of this build, unless the options name others.
SessionPaths defaultPaths(const Options& options);

// Adds every behaviour kind of the game to a registry.
void registerAllBehaviours(Registry& registry);

// One run of the game from start to close: the save store, the engine and its first scene.
// A restart makes a new session on the same save folder.
class Session {
 public:
  // `ads` is the advert SDK of this run (null: no adverts); it must outlive the session.
  Session(const SessionPaths& paths, Log& log, AudioOut& audio, Device& device, Clock& clock,
          AdSdk* ads = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads the first scene. False, with the content error in `error`, when it cannot.
  bool start(const std::string& scene, std::string& error);

  // The player closes the app, or it goes to the background: the store records the marked
  // objects of the scene that is running.
  void closeApp();

  Engine& engine() { return *engine_; }
  SaveStore& save() { return *save_; }
  StoreService& store() { return *service_; }
  const Registry& registry() const { return registry_; }

 private:
  Registry registry_;
  std::unique_ptr<SaveStore> save_;
  std::unique_ptr<StoreService> service_;
  std::unique_ptr<Engine> engine_;
  Settings settings_;
  AdSettings adSettings_;
  std::unique_ptr<HintsSeen> hintsSeen_;
};

}  // namespace fv
