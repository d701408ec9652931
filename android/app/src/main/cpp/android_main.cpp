// The Android entry point. SDL's activity calls SDL_main in libmain.so; SDL_main.h renames
// main() to it.
#include <SDL.h>
#include <SDL_main.h>
#include <unistd.h>

#include "app/app.h"

int main(int argc, char* argv[]) {
  // FrostvaleActivity unpacked content/, sounds/ and fonts/ into the app's internal storage;
  // the build points the game at them by relative paths.
  if (const char* files = SDL_AndroidGetInternalStoragePath()) {
    if (chdir(files) != 0) SDL_Log("frostvale: cannot change to %s", files);
  }
  return fv::runApp(argc, argv);
}
