/*
 * Reports whether the browser is online, or false when offline is forced.
 */
#include "platform/web/web_device.h"

#include <emscripten.h>

namespace fv::web {

bool WebDevice::internetReachable() {
  if (forceOffline_) return false;
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace fv::web
