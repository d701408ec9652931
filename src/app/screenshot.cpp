#include "app/screenshot.h"

#include "platform/sdl/window.h"

// The build names the face, from content/fonts/fonts.json (a bundle names its own copy).
#ifndef FV_FONT_PATH
#error "FV_FONT_PATH must name the game's font file"
#endif

namespace fv {

std::filesystem::path gameFontPath() {
  return FV_FONT_PATH;
}

bool writeScreenshot(const DrawList& list, const std::filesystem::path& content,
                     const std::filesystem::path& file, Log& log, std::string& why, int width,
                     int height) {
  sdl::WindowConfig config;
  config.artDir = content / "art";
  config.fontPath = gameFontPath();
  return sdl::renderToPng(list, config, width, height, file, log, why);
}

}  // namespace fv
