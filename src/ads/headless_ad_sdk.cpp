#include "ads/headless_ad_sdk.h"

namespace fv {

HeadlessAdSdk::HeadlessAdSdk(bool fill, AdThreading threading)
    : WorkerAdSdk(threading), fill_(fill) {}

// The worker must stop while this class still exists, since its jobs call fill() and use these
// members.
HeadlessAdSdk::~HeadlessAdSdk() {
  stopWorker();
}

void HeadlessAdSdk::holdLoads(bool hold) {
  std::lock_guard lock(holdMutex_);
  hold_ = hold;
}

void HeadlessAdSdk::releaseHeldLoads() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard lock(holdMutex_);
    jobs.swap(held_);
  }
  // Posted directly, so these jobs go out even while hold_ is still set.
  for (auto& job : jobs) post(std::move(job));
}

std::size_t HeadlessAdSdk::heldLoads() const {
  std::lock_guard lock(holdMutex_);
  return held_.size();
}

void HeadlessAdSdk::queueLoad(std::function<void()> job) {
  {
    std::lock_guard lock(holdMutex_);
    if (hold_) {
      held_.push_back(std::move(job));
      return;
    }
  }
  post(std::move(job));
}

std::vector<AdRequest> HeadlessAdSdk::answeredRequests() const {
  std::lock_guard lock(holdMutex_);
  return answered_;
}

AdAnswer HeadlessAdSdk::fill(AdFormat format, const std::string& unitId, const AdRequest& request) {
  {
    std::lock_guard lock(holdMutex_);
    answered_.push_back(request);
  }
  if (!fill_.load()) return AdAnswer{false, "No fill", {}};
  AdAnswer answer;
  answer.filled = true;
  AdCreative& c = answer.creative;
  c.background = {0.184f, 0.290f, 0.478f, 1};
  const bool banner = format == AdFormat::Banner;
  const float width = kCanvasWidth;
  // A banner is 120 high, so its two lines are centred at 46 and 84.
  const float height = banner ? kBannerBottom - kBannerTop : kCanvasHeight;
  AdCreative::Text label;
  label.text = banner ? "Test banner" : "Test advert";
  label.centre = {width / 2, height / 2 - (banner ? 14.0f : 30.0f)};
  label.size = {width - 40, 60};
  label.fontSize = banner ? 32 : 48;
  c.texts.push_back(label);
  AdCreative::Text unit;
  unit.text = unitId;
  unit.centre = {width / 2, height / 2 + (banner ? 24.0f : 40.0f)};
  unit.size = {width - 40, 40};
  unit.fontSize = 28;
  unit.color = {0.561f, 0.663f, 0.847f, 1};
  c.texts.push_back(unit);
  return answer;
}

}  // namespace fv
