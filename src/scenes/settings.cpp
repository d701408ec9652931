#include "scenes/settings.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fv {

namespace {

constexpr std::array<std::string_view, 8> kKeys = {
    "webUrl",       "privacyUrl",          "appsUrl",     "adsAppId", "interstitialUnitId",
    "bannerUnitId", "testDeviceSimulator", "testDeviceId"};

// A test device id is 32 hexadecimal digits.
bool isDeviceId(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

bool Settings::knownKey(std::string_view key) {
  for (std::string_view k : kKeys)
    if (k == key) return true;
  return false;
}

Settings Settings::load(const std::filesystem::path& contentSettings,
                        const std::filesystem::path& playerSettings, Log& log) {
  Settings s;
  s.readFile(contentSettings, true, log);
  s.readFile(playerSettings, false, log);
  return s;
}

void Settings::readFile(const std::filesystem::path& file, bool required, Log& log) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (required) log.write("settings: cannot read " + name);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.write("settings: " + name + " is not a JSON object of settings; it is ignored");
    return;
  }
  for (const auto& [key, v] : doc.items()) {
    if (key == "hintsSeen") continue;  // the hint panel's own record, read by it
    if (!knownKey(key)) {
      log.write("settings: " + name + ": unknown key \"" + key + "\" is ignored");
      continue;
    }
    if (!v.is_string()) {
      log.write("settings: " + name + ": \"" + key + "\" must be a string; it is ignored");
      continue;
    }
    const std::string s = v.get<std::string>();
    if (key == "testDeviceId" && !isDeviceId(s)) {
      log.write("settings: " + name +
                ": \"testDeviceId\" must be 32 hexadecimal digits; it is ignored");
      continue;
    }
    values_.insert_or_assign(key, s);
  }
}

std::string Settings::value(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string{} : it->second;
}

AdSettings Settings::adSettings() const {
  return AdSettings{value("adsAppId"), value("interstitialUnitId"), value("bannerUnitId"),
                    value("testDeviceSimulator"), value("testDeviceId")};
}

}  // namespace fv
