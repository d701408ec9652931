#pragma once

#include <string>
#include <string_view>

namespace fv {

class Engine;

// True for an address the browser may be given: "https://" or "http://" (in any case)
// followed by at least one character, with no spaces and no control characters.
bool isWebAddress(std::string_view url);

// Opens the link that the settings give under `key` ("webUrl", "privacyUrl", "appsUrl") in the
// device's browser. Anything but a web address is refused with one log line, and nothing opens.
void openSettingsLink(Engine& engine, std::string_view key);

}  // namespace fv
