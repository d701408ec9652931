#pragma once

#include <atomic>
#include <string>

#include "ads/ad_sdk.h"
#include "engine/behaviour.h"
#include "engine/log.h"

namespace fv {

// Writes a float the way the banner's size line shows it: a plain number, no exponent, no
// trailing zeros ("120", "187.5").
std::string plainNumber(float value);

// A scene's banner controller: it asks for a full-width banner at the bottom when the scene
// starts. The banner outlives the scene; the scene's leave handlers destroy it. Its event
// handlers run on the SDK's thread and only write log lines.
class GoogleAds2 : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  ~GoogleAds2() override;
  void start() override;

  // Destroys the banner, if this controller holds one.
  void Destroybanners();

  // --- The SDK's events ---
  void HandleAdLoaded(AdHandle sender, const AdEventArgs& args);
  void HandleAdFailedToLoad(AdHandle sender, const AdEventArgs& args);
  void HandleAdOpened(AdHandle sender, const AdEventArgs& args);
  void HandleAdClosed(AdHandle sender, const AdEventArgs& args);
  void HandleAdLeftApplication(AdHandle sender, const AdEventArgs& args);

 private:
  // Replaces any banner of this controller with a fresh one and loads it.
  void RequestBanner();

  // The banner of this scene, or 0 before the first request and after a destroy.
  std::atomic<AdHandle> bannerView{0};
  // Taken at start on the main thread and only read afterwards.
  AdSdk* sdk_ = nullptr;
  Log* log_ = nullptr;
  std::string unitId_;
  std::string testDeviceSimulator_;
  std::string testDeviceId_;
};

}  // namespace fv
