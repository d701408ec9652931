#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "ads/worker_ad_sdk.h"

namespace fv {

// The SDK of headless runs and tests: every load is answered with a plain test advert or with
// no fill, as told, and can be held back until released. Its events come from the worker thread
// like those of the desktop SDK.
class HeadlessAdSdk final : public WorkerAdSdk {
 public:
  explicit HeadlessAdSdk(bool fill, AdThreading threading = kDefaultAdThreading);
  ~HeadlessAdSdk() override;

  // Answers the loads from now on with an advert (true) or with no fill (false).
  void setFill(bool fill) { fill_.store(fill); }
  // While held, loads wait unanswered, as on a slow network.
  void holdLoads(bool hold);
  // Answers the loads that were held, in the order they were made.
  void releaseHeldLoads();
  std::size_t heldLoads() const;
  // The requests of the loads answered so far, in the order they were answered.
  std::vector<AdRequest> answeredRequests() const;

 protected:
  AdAnswer fill(AdFormat format, const std::string& unitId, const AdRequest& request) override;
  void queueLoad(std::function<void()> job) override;

 private:
  std::atomic<bool> fill_;
  mutable std::mutex holdMutex_;
  bool hold_ = false;
  std::vector<std::function<void()>> held_;
  std::vector<AdRequest> answered_;
};

}  // namespace fv
