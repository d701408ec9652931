#pragma once

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/services.h"

namespace fv::headless {

// The device for headless runs and tests: a set language and reachability, and URLs recorded
// instead of opened, refused by the same rule as in a window.
class FixedDevice : public Device {
 public:
  FixedDevice(Log& log, bool japanese, bool reachable)
      : log_(log), japanese_(japanese), reachable_(reachable) {}

  bool languageIsJapanese() override { return japanese_; }
  bool internetReachable() override { return reachable_; }
  bool openUrl(const std::string& url) override;

  void setJapanese(bool japanese) { japanese_ = japanese; }
  void setReachable(bool reachable) { reachable_ = reachable; }
  // The URLs that would have opened, in order.
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  Log& log_;
  bool japanese_;
  bool reachable_;
  std::vector<std::string> opened_;
};

}  // namespace fv::headless
