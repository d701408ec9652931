/*
 * Runs the interstitial, banner and offline notice behaviours in an engine, from scene files
 * written to a temporary folder, against the headless SDK. A test prepares the SDK, then calls
 * start(), which sets the services, loads the scene and lets its first loads be answered. It goes
 * on through the behaviours or by raising events on the SDK, and checks log lines and the SDK's
 * counters. Events come from the SDK's own thread, so settle() has to come before the log is read.
 * A last test checks how numbers are written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/ad_settings.h"
#include "ads/google_ads1.h"
#include "ads/google_ads2.h"
#include "ads/headless_ad_sdk.h"
#include "ads/network_manager.h"
#include "engine/engine_fixture.h"

namespace fv::test {
namespace {

// A content folder with a scene of the interstitial, the banner and the offline notice, and an
// empty one to leave for; the engine gets the headless SDK and the advert settings.
class AdScene : public ::testing::Test {
 protected:
  AdScene() {
    // Test processes run side by side: each folder gets a random name of its own.
    std::random_device random;
    root = std::filesystem::temp_directory_path() /
           ("fv_adscene_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::create_directories(root / "scenes");
    // The object names matter: interstitial(), banner() and the test of the offline notice find
    // their objects by them.
    std::ofstream(root / "scenes/Ads.json") << R"({"objects":[
        {"name":"interstitial_admob","behaviours":[{"type":"GoogleAds1"}]},
        {"name":"banneradmob","behaviours":[{"type":"GoogleAds2"}]},
        {"name":"NetworkManager","behaviours":[{"type":"NetworkManager"}]},
        {"name":"networkPanel","active":false,"size":[220,64],"image":{"color":"#c0392b"}}]})";
    std::ofstream(root / "scenes/Empty.json") << R"({"objects":[{"name":"nothing"}]})";
    // The kinds must be registered before the scene loads, since its file refers to them by type
    // name.
    registry.add(GoogleAds1::describe());
    registry.add(GoogleAds2::describe());
    registry.add(NetworkManager::describe());
    settings.appId = "app";
    settings.interstitialUnitId = "house/title-interstitial";
    settings.bannerUnitId = "house/bottom-banner";
    settings.testDeviceSimulator = "SIMULATOR";
    settings.testDeviceId = "5d72a622352e410560384e55af32f0fd";
  }
  ~AdScene() override {
    // The engine goes first, while the SDK, log and settings it was given still exist and before
    // its content folder is removed.
    engine_.reset();
    std::filesystem::remove_all(root);
  }

  // Makes the engine on first use and returns the same one afterwards, so a test can change the
  // fixture's members beforehand.
  Engine& engine() {
    if (!engine_)
      engine_ = std::make_unique<Engine>(EngineServices{log, clock, store, audio, device, registry,
                                                        ContentPaths{root, root / "sounds"}});
    return *engine_;
  }
  // Pass false to load the scene with neither the SDK nor the settings in place.
  Engine& start(bool withServices = true) {
    Engine& e = engine();
    if (withServices) {
      // Set before the scene loads, because the controllers request their adverts as part of that
      // load.
      e.setService<AdSdk>(&sdk);
      e.setService<AdSettings>(&settings);
    }
    EXPECT_TRUE(e.loadSceneNow("Ads")) << e.lastError();
    // Lets the scene's first loads be answered; loads the test holds back stay held.
    sdk.settle();
    return e;
  }
  GoogleAds1& interstitial() {
    // Usable only while the Ads scene is loaded, as the Empty scene has no such object. The
    // reference ends with the scene.
    return *engine().scene()->find("interstitial_admob")->get<GoogleAds1>();
  }
  GoogleAds2& banner() { return *engine().scene()->find("banneradmob")->get<GoogleAds2>(); }
  std::vector<std::string> lines() { return log.lines(); }
  // Counts lines equal to the whole text, not lines that merely contain it.
  long count(const std::string& line) {
    auto all = lines();
    return std::count(all.begin(), all.end(), line);
  }

  std::filesystem::path root;
  // Declared before the engine so that it outlives the engine and its controllers.
  HeadlessAdSdk sdk{true};
  Registry registry;
  Log log;
  FixedClock clock;
  MemoryStore store;
  SilentAudio audio;
  FakeDevice device;
  AdSettings settings;

 private:
  std::unique_ptr<Engine> engine_;
};

TEST_F(AdScene, BothControllersLogTheirLoadsAndTheBannerItsSizeInPixels) {
  // Has to come before start(), since the size is logged while the scene's loads are answered.
  sdk.setPixelsPerUnit(0.625f);
  start();
  // The interstitial and the banner write the same text, so one load of each gives two lines.
  EXPECT_EQ(count("HandleAdLoaded event received"), 2);
  EXPECT_EQ(count("Ad Height: 75, width: 450"), 1);
  EXPECT_TRUE(sdk.bannerShown());
  // The banner request registers the simulator first, then the device.
  std::vector<std::vector<std::string>> devices;
  for (const AdRequest& r : sdk.answeredRequests()) devices.push_back(r.testDevices);
  // Looks for the list anywhere among the requests, because the order in which the two adverts are
  // answered is not part of the check.
  EXPECT_NE(std::find(devices.begin(), devices.end(),
                      std::vector<std::string>{"SIMULATOR", "5d72a622352e410560384e55af32f0fd"}),
            devices.end());
  EXPECT_NE(std::find(devices.begin(), devices.end(), std::vector<std::string>{}), devices.end());
}

TEST_F(AdScene, AFailedLoadIsLoggedWithTheSdkMessageAndNotRetried) {
  sdk.setFill(false);
  Engine& e = start();
  // Gives any retry made from a frame 120 chances to happen; the counters below must still stand
  // at one load per format.
  for (int i = 0; i < 120; ++i) e.frame();
  sdk.settle();
  EXPECT_EQ(count("HandleFailedToReceiveAd event received with message: No fill"), 2);
  EXPECT_EQ(sdk.loadsRequested(AdFormat::Interstitial), 1u);
  EXPECT_EQ(sdk.loadsRequested(AdFormat::Banner), 1u);
  interstitial().ShowInterstitialAd();
  EXPECT_FALSE(sdk.interstitialShown());
}

TEST_F(AdScene, ClosingTheInterstitialLogsAdClosedLastAndRequestsTheNextOne) {
  // When "ad closed" is written, the next interstitial has already been asked for.
  std::atomic<std::size_t> requestsAtClose{0};
  log.setSink([&](const std::string& line) {
    if (line == "ad closed") requestsAtClose = sdk.loadsRequested(AdFormat::Interstitial);
  });
  start();
  interstitial().ShowInterstitialAd();
  ASSERT_TRUE(sdk.interstitialShown());
  ASSERT_TRUE(sdk.closeInterstitial());
  sdk.settle();
  auto all = lines();
  auto opened = std::find(all.begin(), all.end(), "HandleAdOpened event received");
  auto closed = std::find(all.begin(), all.end(), "ad closed");
  ASSERT_NE(opened, all.end());
  ASSERT_NE(closed, all.end());
  // Both iterators point into one copy of the log, so comparing them compares the order of the
  // lines.
  EXPECT_LT(opened, closed);
  // The first request came from the scene's start, the second from the close, before its line was
  // written.
  EXPECT_EQ(requestsAtClose.load(), 2u);
  // The fresh interstitial loaded and can be shown in turn.
  EXPECT_EQ(std::count(closed, all.end(), "HandleAdLoaded event received"), 1);
  interstitial().ShowInterstitialAd();
  EXPECT_TRUE(sdk.interstitialShown());
}

TEST_F(AdScene, TheOtherEventsWriteTheirOwnLines) {
  start();
  AdHandle banner = 0;
  // The banner is the second advert made (after the interstitial).
  for (AdHandle h = 1; h < 10 && !banner; ++h)
    if (sdk.bannerWidthPixels(h) > 0) banner = h;
  // Still 0 if no handle below 10 has a banner's width; the events would then go to no advert.
  ASSERT_NE(banner, 0u);
  sdk.raise(banner, AdEvent::Opening);
  sdk.raise(banner, AdEvent::LeftApplication);
  sdk.raise(banner, AdEvent::Closed);
  // Handles count up from 1 in the order the adverts are made, so the one before the banner is the
  // interstitial. The two controllers word this event differently, which is why both wordings are
  // expected once.
  sdk.raise(banner - 1, AdEvent::LeftApplication);
  sdk.settle();
  for (const char* line :
       {"HandleAdOpened event received", "HandleAdLeftApplication event received",
        "HandleAdClosed event received", "HandleAdLeavingApplication event received"})
    EXPECT_EQ(count(line), 1) << line;
}

TEST_F(AdScene, DestroybannersTakesTheBannerAwayOnceAndTheNextSceneMakesItsOwn) {
  start();
  EXPECT_EQ(sdk.bannerCount(), 1u);
  banner().Destroybanners();
  // The second call finds no banner left and must change nothing.
  banner().Destroybanners();
  EXPECT_EQ(sdk.bannerCount(), 0u);
  EXPECT_FALSE(sdk.bannerShown());
  // Loading the scene again makes new controllers, so the earlier destruction does not carry over.
  ASSERT_TRUE(engine().loadSceneNow("Ads"));
  sdk.settle();
  EXPECT_EQ(sdk.bannerCount(), 1u);
}

TEST_F(AdScene, EventsForAControllerWhoseSceneIsGoneReachNobody) {
  // Keeps both answers pending until the scene has been left, so that they arrive after their
  // controllers are gone.
  sdk.holdLoads(true);
  Engine& e = start();
  ASSERT_EQ(sdk.heldLoads(), 2u);
  ASSERT_TRUE(e.loadSceneNow("Empty"));
  // Taken after the scene change, so that lines written by the change itself do not count.
  std::size_t before = log.size();
  sdk.releaseHeldLoads();
  sdk.settle();
  EXPECT_EQ(log.size(), before);
}

TEST_F(AdScene, WithoutAnSdkTheControllersSayOnceThatAdvertsAreOffAndDoNothing) {
  Engine& e = start(false);
  EXPECT_EQ(count("GoogleAds1: no advert SDK, the interstitial is off"), 1);
  EXPECT_EQ(count("GoogleAds2: no advert SDK, the banner is off"), 1);
  // The two notices are already in the log; the calls and the frame that follow must add no line.
  std::size_t before = log.size();
  interstitial().ShowInterstitialAd();
  interstitial().DestroyInterstitialAd();
  banner().Destroybanners();
  e.frame();
  EXPECT_EQ(log.size(), before);
}

TEST_F(AdScene, TheOfflineNoticeFollowsReachabilityFromTheNextFrame) {
  Engine& e = start();
  GameObject* panel = e.scene()->find("networkPanel");
  EXPECT_FALSE(panel->activeSelf());
  // Takes the panel through shown, shown, hidden, shown, hidden. The repeated value checks that an
  // unchanged state leaves the panel as it is.
  for (bool reachable : {false, false, true, false, true}) {
    device.reachable = reachable;
    e.frame();
    EXPECT_EQ(panel->activeSelf(), !reachable);
  }
}

TEST_F(AdScene, EventsArriveFromTheSdkThreadWhileTheGamePlays) {
  Engine& e = start();
  // Show and close over and over while frames run: each close makes the SDK thread destroy the
  // advert, ask for a new one and load it, while the main thread shows whatever has loaded.
  int closes = 0;
  for (int frame = 0; frame < 600; ++frame) {
    interstitial().ShowInterstitialAd();
    // In a frame where the next advert has not loaded yet nothing is shown and this returns false,
    // so only real closes are counted.
    if (sdk.closeInterstitial()) ++closes;
    // Happens in frames 0, 7, 14 and so on. After the first time there is no banner left, so the
    // later calls repeat the empty case while the SDK's thread is busy.
    if (frame % 7 == 0) banner().Destroybanners();
    e.frame();
  }
  sdk.settle();
  EXPECT_GT(closes, 0);
  EXPECT_EQ(count("ad closed"), closes);
  // One request for each close and one from the scene's start: 10 closes make 11 requests.
  EXPECT_EQ(sdk.loadsRequested(AdFormat::Interstitial), static_cast<std::size_t>(closes) + 1);
}

TEST(PlainNumber, WritesSizesWithoutExponentOrTrailingZeros) {
  EXPECT_EQ(plainNumber(120.0f), "120");
  EXPECT_EQ(plainNumber(187.5f), "187.5");
  EXPECT_EQ(plainNumber(0.0f), "0");
  EXPECT_EQ(plainNumber(1440.0f), "1440");
  // The shortest text that reads back exactly, never the float's long binary expansion.
  EXPECT_EQ(plainNumber(0.1f), "0.1");
  EXPECT_EQ(plainNumber(-2.25f), "-2.25");
  EXPECT_EQ(plainNumber(1e-3f), "0.001");
  // This is 2 to the power of 24, written out in full although it has eight digits.
  EXPECT_EQ(plainNumber(16777216.0f), "16777216");
}

}  // namespace
}  // namespace fv::test
