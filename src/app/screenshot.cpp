/*
 * Draws a list to a PNG file through the SDL renderer, with art from the content folder.
 */
#include "app/screenshot.h"

#include "platform/sdl/window.h"

#ifndef FV_FONT_PATH
// Used only when the build does not define a font path of its own.
#define FV_FONT_PATH "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
#endif

namespace fv {

std::filesystem::path gameFontPath() {
  return FV_FONT_PATH;
}

bool writeScreenshot(const DrawList& list, const std::filesystem::path& content,
                     const std::filesystem::path& file, Log& log, std::string& why) {
  sdl::WindowConfig config;
  config.artDir = content / "art";
  config.fontPath = gameFontPath();
  return sdl::renderToPng(list, config, static_cast<int>(kCanvasWidth),
                          static_cast<int>(kCanvasHeight), file, log, why);
}

}  // namespace fv
