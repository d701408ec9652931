#pragma once

#include <filesystem>
#include <string>

#include "engine/engine.h"

namespace fv {

// The font the game ships with: a proportional face that covers Japanese too, so both
// languages render from it.
std::filesystem::path gameFontPath();

// Writes a PNG of what the player sees now, drawn at the canvas size with the software
// renderer, without a window.
bool writeScreenshot(const DrawList& list, const std::filesystem::path& content,
                     const std::filesystem::path& file, Log& log, std::string& why,
                     int width = static_cast<int>(kCanvasWidth),
                     int height = static_cast<int>(kCanvasHeight));

}  // namespace fv
