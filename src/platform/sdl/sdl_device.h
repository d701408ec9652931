#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/services.h"

namespace fv::sdl {

// True for a language code of Japanese ("ja", in any case, with or without a region after it).
bool isJapaneseLanguage(std::string_view language);

// The interfaces that carry a default route in a Linux route table (the text of
// /proc/net/route): destination and mask 00000000 and the route's up flag set. Loopback is left
// out. Lines that do not parse are skipped.
std::vector<std::string> defaultRouteInterfaces(std::string_view routeTable);

// Whether an interface is up, from its /sys/class/net operstate: "up", or for "unknown" (what
// tunnels and point-to-point links report) the IFF_UP bit of its hex flags. An empty operstate
// counts as unknown.
bool interfaceIsUp(std::string_view operstate, std::string_view flags);

// The operstate and flags texts of one interface.
struct InterfaceState {
  std::string operstate;
  std::string flags;
};

// Whether the route table has a default route over an interface that is up, asking `stateOf`
// for each candidate interface.
bool hasUsableDefaultRoute(std::string_view routeTable,
                           const std::function<InterfaceState(const std::string&)>& stateOf);

// True for a URL the browser may be asked to open: "https://" or "http://" followed by at
// least one character, with no spaces and no control characters.
bool urlIsOpenable(std::string_view url);

// The device in a window: language from the system's preferred locales, reachability from the
// machine's own network state (never a network request), URLs through the system browser.
class SdlDevice : public Device {
 public:
  SdlDevice(Log& log, std::optional<bool> japaneseOverride, bool forceOffline);

  bool languageIsJapanese() override;
  // An interface that is up with a default route; asked of the system at most every 0.25 s.
  bool internetReachable() override;
  bool openUrl(const std::string& url) override;

 private:
  // Reads the machine's routes and interfaces now.
  bool queryReachable();

  Log& log_;
  std::optional<bool> japaneseOverride_;
  bool forceOffline_;
  bool reachable_ = false;
  bool everQueried_ = false;
  bool routeTableMissingLogged_ = false;
  std::chrono::steady_clock::time_point queriedAt_{};
};

}  // namespace fv::sdl
