/*
 * Answers URL requests without a browser. A refused URL is quoted in the log because it may hold
 * control characters; an accepted one is written as is.
 */
#include "platform/headless/fixed_device.h"

#include "platform/sdl/names.h"
#include "platform/sdl/sdl_device.h"

namespace fv::headless {

bool FixedDevice::openUrl(const std::string& url) {
  if (!sdl::urlIsOpenable(url)) {
    log_.write("openUrl: refused " + sdl::quoteForLog(url) +
               ": only http:// and https:// addresses without spaces or control characters open");
    return false;
  }
  log_.write("openUrl: " + url);
  opened_.push_back(url);
  return true;
}

}  // namespace fv::headless
