// Any bytes as the player's settings.json over a complete content file: every key ends up with
// the content's value or a string the player's file gives for it, and nothing else; the same
// bytes as the content's own file never crash the reader either.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "fuzz_support.h"
#include "scenes/settings.h"

namespace {

// Each key the game knows, with the value the content file gives it.
const std::pair<std::string_view, std::string_view> kContent[] = {
    {"webUrl", "https://frostvale.example/"},
    {"privacyUrl", "https://frostvale.example/privacy"},
    {"appsUrl", "https://frostvale.example/apps"},
    {"adsAppId", "ca-app-pub-0000000000000000~0000000000"},
    {"interstitialUnitId", "ca-app-pub-0000000000000000/0000000001"},
    {"bannerUnitId", "ca-app-pub-0000000000000000/0000000002"},
    {"testDeviceSimulator", "SIMULATOR"},
    {"testDeviceId", "0123456789abcdef0123456789ABCDEF"},
};

// The content file, written once into this process's folder.
const std::filesystem::path& contentFile() {
  static const std::filesystem::path file = [] {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : kContent) doc[std::string(key)] = value;
    const auto path = fv::fuzz::processFolder() / "content-settings.json";
    fv::fuzz::writeFile(path, doc.dump());
    return path;
  }();
  return file;
}

// 32 hexadecimal digits, the only test device ids the reader may take.
bool isDeviceId(const std::string& s) {
  return s.size() == 32 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

// One load with the input as the player's file, and one with it as the content's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = fv::fuzz::text(data, size);
  const auto player = fv::fuzz::processFolder() / "settings.json";
  fv::fuzz::writeFile(player, input);

  fv::Log log;
  const fv::Settings settings = fv::Settings::load(contentFile(), player, log);
  const auto doc = nlohmann::json::parse(input, nullptr, false);
  for (const auto& [key, fromContent] : kContent) {
    const std::string value = settings.value(key);
    if (value == fromContent) continue;
    const auto given = doc.find(std::string(key));
    if (given == doc.end() || !given->is_string() || *given != value)
      fv::fuzz::fail(std::string(key) + " is \"" + value + "\", which no file gives it");
    if (key == "testDeviceId" && !isDeviceId(value))
      fv::fuzz::fail("testDeviceId took \"" + value + "\", which is no device id");
  }

  fv::Log contentLog;
  fv::Settings::load(player, fv::fuzz::processFolder() / "missing.json", contentLog);
  return 0;
}
