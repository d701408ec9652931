#include "ads/google_ads2.h"

#include <memory>

#include "ads/ad_settings.h"
#include "engine/engine.h"
#include "engine/number_text.h"

namespace fv {

std::string plainNumber(float value) {
  return shortestFixed(value);
}

const BehaviourInfo& GoogleAds2::describe() {
  static const BehaviourInfo info{"GoogleAds2",
                                  [] { return std::make_unique<GoogleAds2>(); },
                                  {FV_HANDLER(GoogleAds2, Destroybanners)},
                                  {},
                                  {}};
  return info;
}

// Takes back the handlers, which hold a bare `this`, and waits for one that is running. The banner
// itself stays.
GoogleAds2::~GoogleAds2() {
  if (sdk_) sdk_->unsubscribe(this);
}

void GoogleAds2::start() {
  AdSdk* sdk = engine().service<AdSdk>();
  const AdSettings* settings = engine().service<AdSettings>();
  if (!sdk || !settings) {
    engine().log().write(sdk ? "GoogleAds2: no advert settings, the banner is off"
                             : "GoogleAds2: no advert SDK, the banner is off");
    return;
  }
  // The fields that the handlers and RequestBanner() read are filled in before the request.
  log_ = &engine().log();
  unitId_ = settings->bannerUnitId;
  testDeviceSimulator_ = settings->testDeviceSimulator;
  testDeviceId_ = settings->testDeviceId;
  sdk_ = sdk;
  RequestBanner();
}

void GoogleAds2::RequestBanner() {
  if (AdHandle old = bannerView.exchange(0)) sdk_->destroy(old);
  AdSize size = sdk_->adaptiveBannerSize(AdSize::kFullWidth);
  AdEvents events;
  events.listener = this;
  events.loaded = [this](AdHandle s, const AdEventArgs& a) { HandleAdLoaded(s, a); };
  events.failedToLoad = [this](AdHandle s, const AdEventArgs& a) { HandleAdFailedToLoad(s, a); };
  events.opening = [this](AdHandle s, const AdEventArgs& a) { HandleAdOpened(s, a); };
  events.closed = [this](AdHandle s, const AdEventArgs& a) { HandleAdClosed(s, a); };
  events.leftApplication = [this](AdHandle s, const AdEventArgs& a) {
    HandleAdLeftApplication(s, a);
  };
  AdHandle fresh = sdk_->createBanner(unitId_, size, AdPosition::Bottom, std::move(events));
  bannerView.store(fresh);
  sdk_->load(fresh, sdk_->buildRequestWithTestDevices({testDeviceSimulator_, testDeviceId_}));
}

void GoogleAds2::Destroybanners() {
  if (!sdk_) return;
  if (AdHandle banner = bannerView.exchange(0)) sdk_->destroy(banner);
}

// Measures the banner that raised the event, not bannerView, which may have been emptied
// meanwhile. A banner destroyed in between measures 0 by 0.
void GoogleAds2::HandleAdLoaded(AdHandle sender, const AdEventArgs&) {
  log_->write("HandleAdLoaded event received");
  log_->write("Ad Height: " + plainNumber(sdk_->bannerHeightPixels(sender)) +
              ", width: " + plainNumber(sdk_->bannerWidthPixels(sender)));
}

void GoogleAds2::HandleAdFailedToLoad(AdHandle, const AdEventArgs& args) {
  log_->write("HandleFailedToReceiveAd event received with message: " + args.message);
}

void GoogleAds2::HandleAdOpened(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdOpened event received");
}

void GoogleAds2::HandleAdClosed(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdClosed event received");
}

void GoogleAds2::HandleAdLeftApplication(AdHandle, const AdEventArgs&) {
  log_->write("HandleAdLeftApplication event received");
}

}  // namespace fv
