/*
 * Gives the engine the system's language, whether the internet looks reachable, and a way to open
 * web addresses. The free functions only judge text handed to them, while the SdlDevice methods
 * fetch that text or call SDL. A reachability question passes from internetReachable, which caches
 * the answer, to queryReachable, which has one body per platform. Where the platform gives no
 * answer the device counts as online, and that is logged once per device.
 */
#include "platform/sdl/sdl_device.h"

#include <SDL.h>
#if defined(__ANDROID__)
#include <SDL_system.h>
#include <jni.h>
#endif

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/sdl/names.h"

namespace fv::sdl {
namespace {

// How long one look at the network state is trusted.
constexpr std::chrono::milliseconds kReachableCacheTime{250};

// Route flag: the route is up.
constexpr unsigned long kRouteUp = 0x1;
// Interface flag: administratively up. (The flags file never shows IFF_RUNNING.)
constexpr unsigned long kIffUp = 0x1;

// The result is a view into the caller's text, so it must not outlive it. Text of nothing but
// white space gives an empty view.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The whole text must be a number: "0x1003\n" gives 4099, while a lone "0x", trailing letters or
// an overflow give nullopt. The prefix is cut off because from_chars does not accept one.
std::optional<unsigned long> parseHex(std::string_view text) {
  text = trim(text);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

#if defined(__linux__)
// A file that cannot be opened reads as empty text, which interfaceIsUp takes as an unknown
// operstate or as flags without the up bit.
std::string readSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
#endif

}  // namespace

bool isJapaneseLanguage(std::string_view language) {
  if (language.size() < 2) return false;
  const bool ja =
      (language[0] == 'j' || language[0] == 'J') && (language[1] == 'a' || language[1] == 'A');
  // The third character keeps longer codes out: "ja_JP" and "ja-JP" pass, "jav" does not.
  return ja && (language.size() == 2 || language[2] == '_' || language[2] == '-');
}

std::vector<std::string> defaultRouteInterfaces(std::string_view routeTable) {
  std::vector<std::string> out;
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >>
          mask)) {
      continue;
    }
    if (iface == "Iface" || iface == "lo") continue;
    const auto routeFlags = parseHex(flags);
    if (destination != "00000000" || mask != "00000000" || !routeFlags) continue;
    if (!(*routeFlags & kRouteUp)) continue;
    // Several default routes over one interface, say with different metrics, list it once, so its
    // state is asked for once.
    if (std::find(out.begin(), out.end(), iface) == out.end()) out.push_back(iface);
  }
  return out;
}

bool interfaceIsUp(std::string_view operstate, std::string_view flags) {
  const std::string_view state = trim(operstate);
  if (state == "up") return true;
  // A definite state such as "down" settles it even when the up flag is set, since that flag only
  // says the interface was switched on.
  if (!state.empty() && state != "unknown") return false;
  const auto value = parseHex(flags);
  return value && (*value & kIffUp);
}

bool hasUsableDefaultRoute(std::string_view routeTable,
                           const std::function<InterfaceState(const std::string&)>& stateOf) {
  for (const std::string& iface : defaultRouteInterfaces(routeTable)) {
    const InterfaceState state = stateOf(iface);
    if (interfaceIsUp(state.operstate, state.flags)) return true;
  }
  return false;
}

bool urlIsOpenable(std::string_view url) {
  std::string_view rest;
  // The scheme is matched in lower case only, and substr on a shorter text just gives a shorter
  // view.
  if (url.substr(0, 8) == "https://") {
    rest = url.substr(8);
  } else if (url.substr(0, 7) == "http://") {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  return std::none_of(url.begin(), url.end(), [](char ch) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(ch);
    return byte <= 0x20 || byte == 0x7f;
  });
}

SdlDevice::SdlDevice(Log& log, std::optional<bool> japaneseOverride, bool forceOffline)
    : log_(log), japaneseOverride_(japaneseOverride), forceOffline_(forceOffline) {}

bool SdlDevice::languageIsJapanese() {
  if (japaneseOverride_) return *japaneseOverride_;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return false;
  // Only the first locale, the most preferred one, counts. It is judged before the free because
  // its strings belong to the same allocation.
  const bool japanese = locales[0].language && isJapaneseLanguage(locales[0].language);
  SDL_free(locales);
  return japanese;
}

bool SdlDevice::internetReachable() {
  if (forceOffline_) return false;
  const auto now = std::chrono::steady_clock::now();
  // The flag forces the first query, since the clock's zero point may lie less than 250 ms back.
  // After a query at 1000 ms, calls up to 1249 ms reuse its answer.
  if (!everQueried_ || now - queriedAt_ >= kReachableCacheTime) {
    reachable_ = queryReachable();
    everQueried_ = true;
    queriedAt_ = now;
  }
  return reachable_;
}

bool SdlDevice::queryReachable() {
#if defined(__ANDROID__)
  // Android 10 and later forbid apps to read the route table, so the activity asks the
  // connectivity service (a state query, never a network request).
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  bool reachable = true;
  bool asked = false;
  if (env && activity) {
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID query = env->GetStaticMethodID(activityClass, "internetReachable", "()Z");
    if (query && !env->ExceptionCheck()) {
      const jboolean answer = env->CallStaticBooleanMethod(activityClass, query);
      if (!env->ExceptionCheck()) {
        reachable = answer == JNI_TRUE;
        asked = true;
      }
    }
    // A missing method or a throwing one leaves a Java exception pending, which would upset later
    // JNI calls.
    if (env->ExceptionCheck()) env->ExceptionClear();
    // Both references are local ones, and would pile up over repeated queries if native code never
    // returned to Java.
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
  }
  if (!asked && !routeTableMissingLogged_) {
    log_.write("network: the activity cannot say whether the internet is reachable; treating it as reachable");
    routeTableMissingLogged_ = true;
  }
  return reachable;
#elif defined(__linux__)
  std::ifstream routes("/proc/net/route");
  if (!routes) {
    if (!routeTableMissingLogged_) {
      log_.write("network: /proc/net/route cannot be read; treating the internet as reachable");
      routeTableMissingLogged_ = true;
    }
    return true;
  }
  std::ostringstream table;
  table << routes.rdbuf();
  return hasUsableDefaultRoute(table.str(), [](const std::string& iface) {
    const std::string dir = "/sys/class/net/" + iface + "/";
    return InterfaceState{readSmallFile(dir + "operstate"), readSmallFile(dir + "flags")};
  });
#else
  if (!routeTableMissingLogged_) {
    log_.write(
        "network: no reachability query on this platform; treating the internet as "
        "reachable");
    routeTableMissingLogged_ = true;
  }
  return true;
#endif
}

bool SdlDevice::openUrl(const std::string& url) {
  if (!urlIsOpenable(url)) {
    log_.write("openUrl: refused " + quoteForLog(url) +
               ": only http:// and https:// addresses without spaces or control characters open");
    return false;
  }
  // Zero means the system accepted the request, not that a page was loaded.
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_.write("openUrl: " + quoteForLog(url) + " did not open: " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace fv::sdl
