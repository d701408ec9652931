#include "app/headless_host.h"

#include "app/screenshot.h"
#include "game/views.h"

namespace fv {

HeadlessHost::HeadlessHost(const Options& options, const SessionPaths& paths, Log& log,
                           AudioOut& audio, Device& device)
    : options_(options), paths_(paths), log_(log), audio_(audio), device_(device) {}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::open(std::string& why) {
  session_ = std::make_unique<Session>(paths_, log_, audio_, device_, clock_);
  return session_->start(options_.scene, why);
}

bool HeadlessHost::start(std::string& error) {
  return open(error);
}

void HeadlessHost::frame() {
  session_->engine().frame();
}

bool HeadlessHost::restart(std::string& why) {
  session_->closeApp();
  session_.reset();
  return open(why);
}

bool HeadlessHost::crash(std::string& why) {
  // A kill runs no closing step: whatever was not on disk is gone.
  session_.reset();
  return open(why);
}

bool HeadlessHost::closeAd(std::string& why) {
  why = "no interstitial advert is shown";
  return false;
}

bool HeadlessHost::screenshot(const std::filesystem::path& file, std::string& why) {
  return writeScreenshot(session_->engine(), paths_.content, file, log_, why);
}

std::optional<std::string> HeadlessHost::moveTarget(const std::string& handler) {
  return moveTargetOf(handler);
}

std::vector<std::string> HeadlessHost::views() {
  return viewNames();
}

}  // namespace fv
