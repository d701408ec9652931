#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "ads/worker_ad_sdk.h"

namespace fv {

// The desktop SDK: it serves our own "house" adverts from content/ads/house.json, whose units
// name the creatives they rotate through; a creative's picture lies below content/art. A load
// reads the file on the worker thread, and fails with a message when the internet is not
// reachable, the unit is unknown or of the other format, or a creative or its picture is
// missing.
class HouseAdSdk final : public WorkerAdSdk {
 public:
  // `content` is the game's content folder; `japanese` picks the creatives' Japanese words.
  HouseAdSdk(std::filesystem::path content, bool japanese);
  ~HouseAdSdk() override;

 protected:
  AdAnswer fill(AdFormat format, const std::string& unitId, const AdRequest& request) override;

 private:
  std::filesystem::path content_;
  bool japanese_;
  // The next creative of each unit; the worker thread alone touches it.
  std::map<std::string, std::size_t> nextCreative_;
};

}  // namespace fv
