#pragma once

#include <string>

namespace fv {

// The advert settings the controllers use, as the app read them from the game's settings.
struct AdSettings {
  std::string appId;
  std::string interstitialUnitId;
  std::string bannerUnitId;
  // The banner request's test devices: the SDK's simulator marker, then one device id of 32
  // hexadecimal digits.
  std::string testDeviceSimulator;
  std::string testDeviceId;
};

}  // namespace fv
