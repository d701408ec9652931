#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "ads/ad_settings.h"
#include "engine/log.h"

namespace fv {

// The game's settings: the three links and the advert identifiers. The content's settings.json
// gives every value; a settings.json in the player's data folder may override single keys.
class Settings {
 public:
  // Reads the content's file, then the player's. A file that is malformed is one log line and
  // is ignored as a whole; a key that is unknown or has a bad value is one log line and is
  // ignored, so the value before it stands. A missing player file is normal and says nothing.
  static Settings load(const std::filesystem::path& contentSettings,
                       const std::filesystem::path& playerSettings, Log& log);

  // The value of a key, or an empty string when no file gave one.
  std::string value(std::string_view key) const;
  // The advert identifiers, for the advert controllers. The test devices go with them only in
  // builds for development and tests, never in a release.
  AdSettings adSettings(bool withTestDevices = kTestBuild) const;

  // Every key the game knows.
  static bool knownKey(std::string_view key);
  // A link the game may open: https, a host with no user name or password before it, and only
  // visible ASCII (no spaces, controls, invisible or direction-changing characters).
  static bool safeLink(std::string_view url);

  // A settings file larger than this is not read at all, nor one nested deeper than this.
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;
  static constexpr int kMaxDepth = 16;
#ifdef NDEBUG
  static constexpr bool kTestBuild = false;
#else
  static constexpr bool kTestBuild = true;
#endif

 private:
  // Merges one file over the values read so far.
  void readFile(const std::filesystem::path& file, bool required, Log& log);

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace fv
