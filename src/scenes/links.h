#pragma once

#include <string>
#include <string_view>

namespace fv {

class Engine;

// True for an address the browser may be given: "https://" (in any case), a host with no user
// name before it, and only visible ASCII: no spaces, controls, invisible or direction-changing
// characters.
bool isWebAddress(std::string_view url);

// Opens the link that the settings give under `key` ("webUrl", "privacyUrl", "appsUrl") in the
// device's browser. Anything but a web address is refused with one log line, and nothing opens.
void openSettingsLink(Engine& engine, std::string_view key);

}  // namespace fv
