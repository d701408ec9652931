#pragma once

#include <filesystem>

namespace fv {

// The player's own data folder for the game (on Android the app's private folder), where the
// save file lives. Falls back to ./save when the platform has none.
std::filesystem::path playerDataFolder();

// The player's cache folder for the game: files it can make again, which the system may delete.
// Empty where there is none.
std::filesystem::path playerCacheFolder();

}  // namespace fv
