#include "scenes/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>

namespace fv {
namespace {

// The content's settings and the player's, written by the test.
class SettingsFiles : public ::testing::Test {
 protected:
  SettingsFiles() {
    std::random_device random;
    dir = std::filesystem::temp_directory_path() /
          ("fv_settings_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The device id has 32 hex digits in mixed case, so a test can tell that it comes back
    // unchanged. No privacyUrl is given, which leaves one key without a value.
    writeContent(R"({"webUrl": "https://a.example/", "appsUrl": "https://a.example/apps",
                     "testDeviceId": "0123456789abcdef0123456789ABCDEF"})");
  }
  ~SettingsFiles() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before load() reads it. Writing again replaces the old content.
  void writeContent(const std::string& t) { std::ofstream(dir / "content.json") << t; }
  void writePlayer(const std::string& t) { std::ofstream(dir / "player.json") << t; }
  Settings load() { return Settings::load(dir / "content.json", dir / "player.json", log); }

  std::filesystem::path dir;
  Log log;
};

TEST_F(SettingsFiles, ThePlayersFileOverridesSingleKeys) {
  writePlayer(R"({"webUrl": "https://b.example/"})");
  Settings s = load();
  EXPECT_EQ(s.value("webUrl"), "https://b.example/");
  EXPECT_EQ(s.value("appsUrl"), "https://a.example/apps");
  // A key that neither file gives reads as an empty string and is not logged.
  EXPECT_EQ(s.value("privacyUrl"), "");
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(SettingsFiles, BadInputIsOneLineAndTheValueBeforeItStands) {
  struct Case {
    const char* player;
    const char* key;
    const char* value;
  };
  // In order: cut-off JSON, an array instead of an object, a number instead of a string, a key in
  // the wrong case, an id of 31 digits, and an id of 32 characters ending in a non-hex g.
  const Case cases[] = {
      {"{\"webUrl\": ", "webUrl", "https://a.example/"},
      {"[\"webUrl\"]", "webUrl", "https://a.example/"},
      {R"({"webUrl": 7})", "webUrl", "https://a.example/"},
      {R"({"weburl": "https://c.example/"})", "webUrl", "https://a.example/"},
      {R"({"testDeviceId": "0123456789abcdef0123456789abcde"})", "testDeviceId",
       "0123456789abcdef0123456789ABCDEF"},
      {R"({"testDeviceId": "0123456789abcdef0123456789abcdeg"})", "testDeviceId",
       "0123456789abcdef0123456789ABCDEF"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size of one below counts this load's complaint only.
    log.clear();
    writePlayer(c.player);
    Settings s = load();
    EXPECT_EQ(s.value(c.key), c.value) << c.player;
    EXPECT_EQ(log.size(), 1u) << c.player;
  }
}

TEST_F(SettingsFiles, AMalformedContentFileLeavesThePlayersValues) {
  writeContent("not json");
  writePlayer(R"({"privacyUrl": "https://b.example/p"})");
  Settings s = load();
  EXPECT_EQ(s.value("privacyUrl"), "https://b.example/p");
  EXPECT_EQ(s.value("webUrl"), "");
  // Asserted, not just expected, because front() on an empty list would be undefined.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log.lines().front().find("content.json"), std::string::npos);
}

TEST_F(SettingsFiles, TheAdvertSettingsComeFromTheirKeys) {
  writePlayer(R"({"adsAppId": "app", "interstitialUnitId": "i", "bannerUnitId": "b",
                  "testDeviceSimulator": "SIM"})");
  AdSettings a = load().adSettings();
  EXPECT_EQ(a.appId, "app");
  EXPECT_EQ(a.interstitialUnitId, "i");
  EXPECT_EQ(a.bannerUnitId, "b");
  // A release build sends no test devices with its requests; a test build sends them.
  if (Settings::kTestBuild) {
    EXPECT_EQ(a.testDeviceSimulator, "SIM");
    EXPECT_EQ(a.testDeviceId, "0123456789abcdef0123456789ABCDEF");
  } else {
    EXPECT_EQ(a.testDeviceSimulator, "");
    EXPECT_EQ(a.testDeviceId, "");
  }
}

// A link the player's file gives is taken only when it is plain https to a host: no other
// scheme, no user name that hides the real host, nothing a reader of the address cannot see.
TEST_F(SettingsFiles, LinksAreTakenOnlyWhenTheyArePlainHttps) {
  const std::pair<std::string, bool> cases[] = {
      {"https://b.example/", true},
      {"HTTPS://b.example/games?x=1#top", true},
      {"https://b.example:8443/", true},
      {"http://b.example/", false},
      {"javascript:alert(1)", false},
      {"https://frostvale.example@evil.test/", false},
      {"https://user:pass@b.example/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://b.example/\xc2\xa0x", false},            // a no-break space
      {"https://b.example/\xe2\x80\xaegpj.exe", false},  // right-to-left override
      {"https://b.example/\xe2\x80\x8b", false},         // zero-width space
      {"https://b.example/a b", false},
      {"https://b.example/\t", false},
      {"https://b.example\\@evil.test/", false},
  };
  for (const auto& [url, taken] : cases) {
    log.clear();
    nlohmann::json player = {{"webUrl", url}};
    writePlayer(player.dump());
    SCOPED_TRACE(url);
    EXPECT_EQ(load().value("webUrl"), taken ? url : "https://a.example/");
    EXPECT_EQ(log.size(), taken ? 0u : 1u);
  }
}

// A huge or deeply nested file is refused as a whole in one line, without reading it all; the
// hints the game keeps in the same file are no unknown key.
TEST_F(SettingsFiles, AnOversizedOrDeepFileIsRefusedAndHintsAreWelcome) {
  const std::string big =
      "{\"webUrl\": \"https://b.example/" + std::string(Settings::kMaxFileBytes, 'x') + "\"}";
  const std::string deep = "{\"webUrl\": " + std::string(100000, '[') + "}";
  for (const std::string& text : {big, deep}) {
    log.clear();
    writePlayer(text);
    EXPECT_EQ(load().value("webUrl"), "https://a.example/");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_LT(log.lines()[0].size(), 300u);
  }
  log.clear();
  writePlayer(R"({"hintsSeen": {"cabinet": 2}, "webUrl": "https://b.example/"})");
  EXPECT_EQ(load().value("webUrl"), "https://b.example/");
  EXPECT_EQ(log.size(), 0u);
}

// A release build sends no test devices with its advert requests.
TEST_F(SettingsFiles, OnlyTestBuildsSendTheTestDevices) {
  writePlayer(R"({"testDeviceSimulator": "SIM"})");
  const Settings s = load();
  EXPECT_EQ(s.adSettings(true).testDeviceId, "0123456789abcdef0123456789ABCDEF");
  const AdSettings release = s.adSettings(false);
  EXPECT_EQ(release.testDeviceId, "");
  EXPECT_EQ(release.testDeviceSimulator, "");
  EXPECT_EQ(release.appId, s.adSettings(true).appId);
}

TEST(ShippedSettings, GiveEveryKeyWithoutComplaint) {
  Log log;
  const std::filesystem::path content = std::filesystem::path(FV_SOURCE_DIR) / "content";
  // The player's file named here is not meant to exist, and a missing one must not add a log line.
  Settings s = Settings::load(content / "settings.json", content / "no_player_file.json", log);
  EXPECT_EQ(log.size(), 0u);
  for (const char* key : {"webUrl", "privacyUrl", "appsUrl", "adsAppId", "interstitialUnitId",
                          "bannerUnitId", "testDeviceSimulator", "testDeviceId"})
    EXPECT_FALSE(s.value(key).empty()) << key;
}

}  // namespace
}  // namespace fv
