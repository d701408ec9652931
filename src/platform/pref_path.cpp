/*
 * Picks the game's folders for saves and for remakeable files, by platform at compile time and
 * then by what the system reports at run time.
 */
#include "platform/pref_path.h"

#include <SDL.h>

#include <cstdlib>

namespace fv {

std::filesystem::path playerDataFolder() {
#ifdef __EMSCRIPTEN__
  // In the browser the page mounts the player's IndexedDB here before the game starts.
  return std::filesystem::path("/save");
#endif
  char* base = SDL_GetPrefPath("Frostvale", "Frostvale");
  if (!base) return std::filesystem::path("save");
  std::filesystem::path p(base);
  // SDL allocated this string; the path has its own copy by now.
  SDL_free(base);
  return p;
}

std::filesystem::path playerCacheFolder() {
#if defined(__ANDROID__)
  const char* internal = SDL_AndroidGetInternalStoragePath();
  return internal ? std::filesystem::path(internal) / "cache" : std::filesystem::path();
#elif defined(__EMSCRIPTEN__)
  return {};
#else
  // A relative or empty XDG_CACHE_HOME is passed over for HOME: /home/me gives
  // /home/me/.cache/frostvale.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    return std::filesystem::path(xdg) / "frostvale";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "frostvale";
  }
  return {};
#endif
}

}  // namespace fv
