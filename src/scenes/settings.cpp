/*
 * Merges two JSON files into one map of string settings and hands the values out by key. load()
 * runs readFile() on the content's file and then on the player's, and both write into the same
 * map, so the later file wins for each key whose value passes the checks. A refused file or entry
 * leaves the map as it was. safeLink() is applied while reading and again, through isWebAddress(),
 * just before a link is opened.
 */
#include "scenes/settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_read.h"

namespace fv {

namespace {

// readFile() treats a key ending in "Url" as a link, so a new key with that ending gets the
// safeLink() check as well.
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
  // Only this file is required: failing to open it is logged, yet load() still returns, and
  // value() then gives empty strings for whatever the player's file does not supply.
  s.readFile(contentSettings, true, log);
  s.readFile(playerSettings, false, log);
  return s;
}

bool Settings::safeLink(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() < scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Visible ASCII only; a backslash is read as a slash by browsers.
    if (u <= 0x20 || u >= 0x7f || c == '\\') return false;
  }
  const std::string_view rest = url.substr(scheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "https://frostvale.example@elsewhere/" opens elsewhere.
  return !authority.empty() && authority.find('@') == std::string_view::npos &&
         authority.front() != ':';
}

void Settings::readFile(const std::filesystem::path& file, bool required, Log& log) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (required) log.write("settings: cannot read " + name);
    return;
  }
  // Read at most one byte past the limit, so that a huge file costs nothing to refuse.
  std::string text(kMaxFileBytes + 1, '\0');
  // A file shorter than the buffer ends this read early; gcount() gives the bytes that really
  // arrived, and the resize drops the zero padding before parsing.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) {
    log.write("settings: " + name + " is larger than " + std::to_string(kMaxFileBytes) +
              " bytes; it is ignored");
    return;
  }
  nlohmann::json doc;
  std::string problem;
  if (!parseJson(text, doc, problem, kMaxDepth) || !doc.is_object()) {
    log.write("settings: " + name + " is not a JSON object of settings" +
              (problem.empty() ? std::string() : " (" + problem + ")") + "; it is ignored");
    return;
  }
  for (const auto& [key, v] : doc.items()) {
    // Kept in the same file by other parts of the game, which read it themselves.
    if (key == "hintsSeen") continue;
    if (!knownKey(key)) {
      // A key with spaces or control characters, or longer than 40 bytes, is reported by its
      // length alone, which keeps the log to one short line.
      const bool printable = key.size() <= 40 && std::all_of(key.begin(), key.end(), [](char c) {
                               return c > 0x20 && c < 0x7f;
                             });
      log.write("settings: " + name + ": unknown key " +
                (printable ? "\"" + key + "\"" : "of " + std::to_string(key.size()) + " bytes") +
                " is ignored");
      continue;
    }
    if (!v.is_string()) {
      log.write("settings: " + name + ": \"" + key + "\" must be a string, not " + describeJson(v) +
                "; it is ignored");
      continue;
    }
    const std::string s = v.get<std::string>();
    if (key == "testDeviceId" && !isDeviceId(s)) {
      log.write("settings: " + name +
                ": \"testDeviceId\" must be 32 hexadecimal digits; it is ignored");
      continue;
    }
    if (key.ends_with("Url") && !safeLink(s)) {
      log.write("settings: " + name + ": \"" + key +
                "\" must be an https link with no user name and only visible ASCII; it is "
                "ignored");
      continue;
    }
    // Overwriting is what lets the player's file replace a content value; a plain insert would
    // keep the first.
    values_.insert_or_assign(key, s);
  }
}

std::string Settings::value(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string{} : it->second;
}

AdSettings Settings::adSettings(bool withTestDevices) const {
  if (!withTestDevices)
    return AdSettings{value("adsAppId"), value("interstitialUnitId"), value("bannerUnitId"), "",
                      ""};
  return AdSettings{value("adsAppId"), value("interstitialUnitId"), value("bannerUnitId"),
                    value("testDeviceSimulator"), value("testDeviceId")};
}

}  // namespace fv
