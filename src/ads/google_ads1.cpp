/*
 * Keeps one interstitial ready for its scene. start() finds the SDK and the settings and makes the
 * first request, ShowInterstitialAd() shows that advert once it has loaded, and the closed event
 * destroys it and requests the next. The shared state is the atomic handle, written on the main
 * thread at start and on the SDK's thread after a close.
 */
#include "ads/google_ads1.h"

#include <memory>

#include "ads/ad_settings.h"
#include "engine/engine.h"

namespace fv {

const BehaviourInfo& GoogleAds1::describe() {
  static const BehaviourInfo info{
      "GoogleAds1",
      [] { return std::make_unique<GoogleAds1>(); },
      {FV_HANDLER(GoogleAds1, ShowInterstitialAd), FV_HANDLER(GoogleAds1, DestroyInterstitialAd)},
      {},
      {}};
  return info;
}

GoogleAds1::~GoogleAds1() {
  // The interstitial outlives the scene; its events must no longer reach this controller.
  if (sdk_) sdk_->unsubscribe(this);
}

void GoogleAds1::start() {
  AdSdk* sdk = engine().service<AdSdk>();
  const AdSettings* settings = engine().service<AdSettings>();
  if (!sdk || !settings) {
    engine().log().write(sdk ? "GoogleAds1: no advert settings, the interstitial is off"
                             : "GoogleAds1: no advert SDK, the interstitial is off");
    return;
  }
  // log_ and unitId_ are set before the first request, because the event handlers read them on the
  // SDK's thread. sdk_ stays null when a service is missing, and showing and destroying then do
  // nothing.
  log_ = &engine().log();
  unitId_ = settings->interstitialUnitId;
  sdk_ = sdk;
  // The game does not wait for the SDK, and ignores its status.
  sdk_->initialize(settings->appId, [](const AdInitStatus&) {});
  RequestInterstitial();
}

void GoogleAds1::RequestInterstitial() {
  AdEvents events;
  events.listener = this;
  events.loaded = [this](AdHandle s, const AdEventArgs& a) { HandleOnAdLoaded(s, a); };
  events.failedToLoad = [this](AdHandle s, const AdEventArgs& a) { HandleOnAdFailedToLoad(s, a); };
  events.opening = [this](AdHandle s, const AdEventArgs& a) { HandleOnAdOpened(s, a); };
  events.closed = [this](AdHandle s, const AdEventArgs& a) { HandleOnAdClosed(s, a); };
  events.leftApplication = [this](AdHandle s, const AdEventArgs& a) {
    HandleOnAdLeavingApplication(s, a);
  };
  AdHandle fresh = sdk_->createInterstitial(unitId_, std::move(events));
  // The handle is stored before load(), so a handler that runs early already finds this advert and
  // not the one before it.
  interstitial.store(fresh);
  sdk_->load(fresh, sdk_->buildEmptyRequest());
}

void GoogleAds1::ShowInterstitialAd() {
  if (!sdk_) return;
  AdHandle current = interstitial.load();
  if (sdk_->isLoaded(current)) sdk_->show(current);
}

void GoogleAds1::DestroyInterstitialAd() {
  if (sdk_) sdk_->destroy(interstitial.load());
}

void GoogleAds1::HandleOnAdLoaded(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdLoaded event received");
}

// A failed load is only logged and starts no retry.
void GoogleAds1::HandleOnAdFailedToLoad(AdHandle, const AdEventArgs& args) {
  log_->write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void GoogleAds1::HandleOnAdOpened(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdOpened event received");
}

void GoogleAds1::HandleOnAdClosed(AdHandle, const AdEventArgs&) {
  // The closed advert goes first, since RequestInterstitial() overwrites the only handle to it.
  sdk_->destroy(interstitial.load());
  RequestInterstitial();
  log_->write("ad closed");
}

void GoogleAds1::HandleOnAdLeavingApplication(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdLeavingApplication event received");
}

}  // namespace fv
