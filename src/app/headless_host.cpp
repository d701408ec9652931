#include "app/headless_host.h"

#include "app/screenshot.h"
#include "game/views.h"

namespace fv {

HeadlessHost::HeadlessHost(const Options& options, const SessionPaths& paths, Log& log,
                           AudioOut& audio, Device& device)
    : options_(options), paths_(paths), log_(log), audio_(audio), device_(device) {}

HeadlessHost::~HeadlessHost() {
  session_.reset();
  ads_.reset();
}

bool HeadlessHost::open(std::string& why) {
  session_.reset();
  ads_ = std::make_unique<HeadlessAdSdk>(options_.ads.value_or(AdFill::NoFill) == AdFill::Fill);
  ads_->setReachable(device_.internetReachable());
  session_ = std::make_unique<Session>(paths_, log_, audio_, device_, clock_, ads_.get());
  return session_->start(options_.scene, why);
}

bool HeadlessHost::start(std::string& error) {
  return open(error);
}

void HeadlessHost::frame() {
  ads_->setReachable(device_.internetReachable());
  // An interstitial covers the game, which waits for it to close, as on a phone.
  if (!ads_->interstitialShown()) session_->engine().frame();
  // Advert events come from the SDK's thread; a scripted frame ends once they have arrived.
  ads_->settle();
}

bool HeadlessHost::restart(std::string& why) {
  session_->closeApp();
  session_.reset();
  ads_.reset();
  return open(why);
}

bool HeadlessHost::crash(std::string& why) {
  // A kill runs no closing step: whatever was not on disk is gone.
  session_.reset();
  ads_.reset();
  return open(why);
}

bool HeadlessHost::closeAd(std::string& why) {
  if (!ads_->closeInterstitial()) {
    why = "no interstitial advert is shown";
    return false;
  }
  ads_->settle();
  return true;
}

bool HeadlessHost::adShown() const {
  return ads_->interstitialShown();
}

bool HeadlessHost::tapAds(Vec2 canvasPoint) {
  bool taken = ads_->handleTap(canvasPoint);
  if (taken) ads_->settle();
  return taken;
}

bool HeadlessHost::screenshot(const std::filesystem::path& file, std::string& why) {
  DrawList list = session_->engine().drawList();
  ads_->appendDrawItems(list);
  return writeScreenshot(list, paths_.content, file, log_, why, options_.screenshotWidth,
                         options_.screenshotHeight);
}

std::optional<std::string> HeadlessHost::moveTarget(const std::string& handler) {
  return moveTargetOf(handler);
}

std::vector<std::string> HeadlessHost::views() {
  return viewNames();
}

}  // namespace fv
