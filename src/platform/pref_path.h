#pragma once

#include <filesystem>

namespace fv {

// The player's own data folder for the game (on Android the app's private folder), where the
// save file lives. Falls back to ./save when the platform has none.
std::filesystem::path playerDataFolder();

}  // namespace fv
