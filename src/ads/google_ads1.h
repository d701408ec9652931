#pragma once

#include <atomic>
#include <string>

#include "ads/ad_sdk.h"
#include "engine/behaviour.h"
#include "engine/log.h"

namespace fv {

// The title scene's interstitial controller: it asks for an interstitial when the scene starts
// and again after every close, and shows it when the title's loading run offers it. Its event
// handlers run on the SDK's thread and only write log lines (the closed one also asks the SDK
// for the next advert); they touch no scene object.
class GoogleAds1 : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  ~GoogleAds1() override;
  void start() override;

  // Shows the interstitial if it has loaded; otherwise does nothing.
  void ShowInterstitialAd();
  // Takes the current interstitial away.
  void DestroyInterstitialAd();

  // --- The SDK's events ---
  void HandleOnAdLoaded(AdHandle sender, const AdEventArgs& args);
  void HandleOnAdFailedToLoad(AdHandle sender, const AdEventArgs& args);
  void HandleOnAdOpened(AdHandle sender, const AdEventArgs& args);
  void HandleOnAdClosed(AdHandle sender, const AdEventArgs& args);
  void HandleOnAdLeavingApplication(AdHandle sender, const AdEventArgs& args);

 private:
  // Creates and loads a fresh interstitial. Runs on the main thread at start and on the SDK's
  // thread after a close.
  void RequestInterstitial();

  // The interstitial requested, loaded or shown now; replaced on every request.
  std::atomic<AdHandle> interstitial{0};
  // Taken at start on the main thread and only read afterwards.
  AdSdk* sdk_ = nullptr;
  Log* log_ = nullptr;
  std::string unitId_;
};

}  // namespace fv
