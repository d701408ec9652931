/*
 * Wires one run of the game together: the constructor builds the save store, the service over it
 * and the engine that uses both, then start() loads a scene. The engine reaches saved state
 * through two hooks and finds settings and adverts as registered services. closeApp() must be
 * called explicitly before closing, since the destructor does not call it.
 */
#include "app/session.h"

#include "game/register.h"
#include "platform/pref_path.h"
#include "scenes/register.h"
#include "ui/register.h"

#ifndef FV_CONTENT_DIR
// Applies only when the build defines no folder; being relative, it resolves against the working
// directory.
#define FV_CONTENT_DIR "content"
#endif
#ifndef FV_SOUNDS_DIR
#define FV_SOUNDS_DIR "sounds"
#endif

namespace fv {

SessionPaths defaultPaths(const Options& options) {
  SessionPaths p;
  p.content = options.content ? *options.content : std::filesystem::path(FV_CONTENT_DIR);
  p.sounds = std::filesystem::path(FV_SOUNDS_DIR);
  p.saveDir = options.saveDir ? *options.saveDir : playerDataFolder();
  return p;
}

void registerAllBehaviours(Registry& registry) {
  registerGameBehaviours(registry);
  registerSceneFlowBehaviours(registry);
  registerUiBehaviours(registry);
}

Session::Session(const SessionPaths& paths, Log& log, AudioOut& audio, Device& device, Clock& clock,
                 AdSdk* ads) {
  registerAllBehaviours(registry_);
  save_ = std::make_unique<SaveStore>(paths.saveDir, log);
  service_ = std::make_unique<StoreService>(*save_);
  ContentPaths content{paths.content, paths.sounds};
  engine_ = std::make_unique<Engine>(
      EngineServices{log, clock, *service_, audio, device, registry_, content});
  // Both hooks capture `this`, so the session must stay at one address while the engine lives.
  engine_->setRestoreHook([this](Scene& scene) { service_->restore(scene); });
  engine_->setAutoSaveHook([this](Scene& scene) { service_->autoSaveIfChanged(scene); });
  // The links and advert identifiers: the content's settings, and the player's own on top.
  settings_ = Settings::load(paths.content / "settings.json", paths.saveDir / "settings.json", log);
  adSettings_ = settings_.adSettings();
  engine_->setService<Settings>(&settings_);
  engine_->setService<AdSettings>(&adSettings_);
  if (ads) engine_->setService<AdSdk>(ads);
  // The hints the player has seen live beside the settings.
  hintsSeen_ = std::make_unique<HintsSeen>(paths.saveDir / "settings.json", log);
  engine_->setService<HintsSeen>(hintsSeen_.get());
}

// Left to member order, hintsSeen_, adSettings_ and settings_ would be destroyed before engine_,
// which was given pointers to them.
Session::~Session() {
  // The engine's scene goes first: its behaviours may still hold the store.
  engine_.reset();
}

bool Session::start(const std::string& scene, std::string& error) {
  if (!engine_->loadSceneNow(scene)) {
    error = engine_->lastError();
    return false;
  }
  return true;
}

void Session::closeApp() {
  // Recorded before the flush; with no scene loaded, only the flush runs.
  if (Scene* s = engine_->scene()) service_->autoSaveIfChanged(*s);
  save_->flush();
}

}  // namespace fv
