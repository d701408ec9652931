#pragma once

#include <optional>

#include "platform/sdl/sdl_device.h"

namespace fv::web {

// The device in a browser: the language from the browser's preferred languages and links in a
// new tab (both through SDL, behind the same http(s) check as the window), reachability from
// navigator.onLine, which the browser keeps current with its online and offline events.
class WebDevice final : public sdl::SdlDevice {
 public:
  WebDevice(Log& log, std::optional<bool> japaneseOverride, bool forceOffline)
      : SdlDevice(log, japaneseOverride, forceOffline), forceOffline_(forceOffline) {}
  bool internetReachable() override;

 private:
  bool forceOffline_;
};

}  // namespace fv::web
