#include "platform/pref_path.h"

#include <SDL.h>

namespace fv {

std::filesystem::path playerDataFolder() {
#ifdef __EMSCRIPTEN__
  // In the browser the page mounts the player's IndexedDB here before the game starts.
  return std::filesystem::path("/save");
#endif
  char* base = SDL_GetPrefPath("Frostvale", "Frostvale");
  if (!base) return std::filesystem::path("save");
  std::filesystem::path p(base);
  SDL_free(base);
  return p;
}

}  // namespace fv
