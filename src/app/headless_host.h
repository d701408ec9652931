#pragma once

#include <memory>
#include <string>

#include "ads/headless_ad_sdk.h"
#include "app/options.h"
#include "app/script.h"
#include "app/session.h"
#include "engine/clock.h"

namespace fv {

// The game without a window: fixed 1/60 s frames, recorded sound, and restarts on the same save
// folder. Scripts and the tests drive it.
class HeadlessHost : public ScriptHost {
 public:
  HeadlessHost(const Options& options, const SessionPaths& paths, Log& log, AudioOut& audio,
               Device& device);
  ~HeadlessHost() override;

  // Starts the first session in the options' first scene.
  bool start(std::string& error);
  Session& session() { return *session_; }

  Engine& engine() override { return session_->engine(); }
  KeyStore& store() override { return session_->store(); }
  Log& log() override { return log_; }
  void frame() override;
  bool restart(std::string& why) override;
  bool crash(std::string& why) override;
  bool closeAd(std::string& why) override;
  bool adShown() const override;
  bool tapAds(Vec2 canvasPoint) override;
  bool screenshot(const std::filesystem::path& file, std::string& why) override;
  std::optional<std::string> moveTarget(const std::string& handler) override;
  std::vector<std::string> views() override;

 private:
  bool open(std::string& why);

  Options options_;
  SessionPaths paths_;
  Log& log_;
  AudioOut& audio_;
  Device& device_;
  FixedClock clock_;
  // One advert SDK a run of the app: made before its session and ended after it.
  std::unique_ptr<HeadlessAdSdk> ads_;
  std::unique_ptr<Session> session_;
};

}  // namespace fv
