/*
 * Drives the headless and the house advert SDK through the calls a game makes: create an advert
 * with handlers, load, show, close or tap, destroy. The recorded events are then compared with the
 * exact list expected. Loads are answered on another thread unless the SDK is made pumped, so
 * tests call settle() before they read results, and hold the loads where an answer has to stay
 * pending. The house tests write their own content folder and let the SDK read it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ads/headless_ad_sdk.h"
#include "ads/house_ad_sdk.h"

namespace fv {
namespace {

// What one advert's events did: which ones, with what message, and on which thread.
struct EventRecord {
  // Guards both vectors, because handlers add to them on the SDK's thread while the test thread
  // may be reading.
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;

  // The handlers keep a pointer to this record, so it has to outlive every event the SDK can still
  // deliver to it.
  AdEvents handlers(const void* listener = nullptr) {
    auto note = [this](std::string name) {
      // The name is captured by copy: the handler runs long after note() has returned, when a
      // reference would dangle.
      return [this, name](AdHandle, const AdEventArgs& args) {
        std::lock_guard lock(mutex);
        // A failure is stored with its message, as in "failed: No fill", and an event without one
        // as its bare name, so one string comparison checks both.
        events.push_back(args.message.empty() ? name : name + ": " + args.message);
        threads.push_back(std::this_thread::get_id());
      };
    };
    AdEvents e;
    e.listener = listener;
    e.loaded = note("loaded");
    e.failedToLoad = note("failed");
    e.opening = note("opening");
    e.closed = note("closed");
    e.leftApplication = note("left");
    return e;
  }
  // Returns a copy made under the lock, so the caller can compare it while further events arrive.
  std::vector<std::string> seen() {
    std::lock_guard lock(mutex);
    return events;
  }
};

// How a load is answered: fill or no fill, reachable or not.
struct LoadCase {
  const char* name;
  bool fill;
  bool reachable;
  // The single event the load must raise, in the form EventRecord stores it.
  const char* expected;
};

class HeadlessLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(HeadlessLoad, AnswersOnTheWorkerThread) {
  const LoadCase& c = GetParam();
  HeadlessAdSdk sdk(c.fill);
  sdk.setReachable(c.reachable);
  EventRecord record;
  AdHandle ad = sdk.createInterstitial("unit", record.handlers());
  sdk.load(ad, sdk.buildEmptyRequest());
  // Waits for the answer. Without it the record could still be empty, and the threads below are
  // read without the lock.
  sdk.settle();
  EXPECT_EQ(record.seen(), std::vector<std::string>{c.expected});
  // Stops the test here if nothing arrived, since front() on an empty vector is undefined.
  ASSERT_EQ(record.threads.size(), 1u);
  EXPECT_NE(record.threads.front(), std::this_thread::get_id());
  // True for Fill alone: NoFill and Offline each have one of the two flags off.
  EXPECT_EQ(sdk.isLoaded(ad), c.fill && c.reachable);
}

// The lambda turns the name field into the last part of the test's name, so each case needs a name
// of its own, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, HeadlessLoad,
    ::testing::Values(LoadCase{"Fill", true, true, "loaded"},
                      LoadCase{"NoFill", false, true, "failed: No fill"},
                      LoadCase{"Offline", true, false,
                               "failed: Network error: the internet is not reachable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessAdSdk, ShowsOnlyALoadedInterstitialAndTheCloseButtonAloneClosesIt) {
  HeadlessAdSdk sdk(true);
  EventRecord record;
  // Holding the load fixes the order: the first show() surely comes before the answer instead of
  // racing the SDK's thread.
  sdk.holdLoads(true);
  AdHandle ad = sdk.createInterstitial("unit", record.handlers());
  sdk.load(ad, sdk.buildEmptyRequest());
  sdk.show(ad);
  EXPECT_FALSE(sdk.interstitialShown());
  sdk.releaseHeldLoads();
  sdk.settle();

  sdk.show(ad);
  EXPECT_TRUE(sdk.interstitialShown());
  // Showing uses up the loaded state at once, while the advert is still on the screen.
  EXPECT_FALSE(sdk.isLoaded(ad));
  // The advert takes every tap while it is up, but only the close button closes it.
  EXPECT_TRUE(sdk.handleTap({360, 640}));
  EXPECT_TRUE(sdk.interstitialShown());
  // This point lies on the close button; the tap before it, in the middle of the screen, hit the
  // advert itself.
  EXPECT_TRUE(sdk.handleTap({656, 64}));
  EXPECT_FALSE(sdk.interstitialShown());
  // With nothing left to close the call returns false, so its result tells a real close from an
  // idle one.
  EXPECT_FALSE(sdk.closeInterstitial());
  sdk.settle();
  // The show() that came too early and the tap that closed nothing leave no event behind.
  EXPECT_EQ(record.seen(), (std::vector<std::string>{"loaded", "opening", "closed"}));
  // A closed interstitial is spent.
  sdk.show(ad);
  EXPECT_FALSE(sdk.interstitialShown());
}

TEST(HeadlessAdSdk, ABannerShowsInTheBottomStripOnceLoadedUntilDestroyed) {
  HeadlessAdSdk sdk(true);
  // At 0.625 pixels to a unit, the 450 by 75 pixels expected below are a banner of 720 by 120
  // units.
  sdk.setPixelsPerUnit(0.625f);
  EventRecord record;
  AdSize size = sdk.adaptiveBannerSize(AdSize::kFullWidth);
  AdHandle banner = sdk.createBanner("unit", size, AdPosition::Bottom, record.handlers());
  EXPECT_EQ(sdk.bannerCount(), 1u);
  EXPECT_FALSE(sdk.bannerShown());
  // The banner exists but has not loaded, so it lets this tap through; the same point is taken
  // once it shows.
  EXPECT_FALSE(sdk.handleTap({360, 1220}));
  const std::uint64_t before = sdk.revision();
  sdk.load(banner, sdk.buildRequestWithTestDevices({"SIM", "0123456789abcdef0123456789abcdef"}));
  sdk.settle();
  EXPECT_TRUE(sdk.bannerShown());
  // The app learns that the screen changed, though the change came from the SDK's thread.
  const std::uint64_t loaded = sdk.revision();
  // Only a difference is checked, so the revision may move by more than one step for a change.
  EXPECT_NE(loaded, before);
  EXPECT_FLOAT_EQ(sdk.bannerWidthPixels(banner), 450.0f);
  EXPECT_FLOAT_EQ(sdk.bannerHeightPixels(banner), 75.0f);

  DrawList items;
  sdk.appendDrawItems(items);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(items.empty());
  for (const DrawItem& d : items) {
    // An item is placed by its centre, so half its height leads to either edge; the 0.01 leaves
    // room for float rounding.
    EXPECT_GE(d.centre.y - d.size.y / 2, kBannerTop - 0.01f);
    EXPECT_LE(d.centre.y + d.size.y / 2, kBannerBottom + 0.01f);
  }
  // A loaded banner takes taps inside its strip only: y 1220 is in it, y 1100 is above it and
  // stays with the game.
  EXPECT_TRUE(sdk.handleTap({360, 1220}));
  EXPECT_FALSE(sdk.handleTap({360, 1100}));

  sdk.destroy(banner);
  EXPECT_NE(sdk.revision(), loaded);
  EXPECT_EQ(sdk.bannerCount(), 0u);
  EXPECT_FALSE(sdk.bannerShown());
  // A destroyed handle may still be asked about and gives 0, not the 75 it had before.
  EXPECT_FLOAT_EQ(sdk.bannerHeightPixels(banner), 0.0f);
}

TEST(HeadlessAdSdk, AnAdvertDestroyedBeforeItsAnswerRaisesNothing) {
  HeadlessAdSdk sdk(true);
  EventRecord record;
  sdk.holdLoads(true);
  AdHandle ad = sdk.createInterstitial("unit", record.handlers());
  sdk.load(ad, sdk.buildEmptyRequest());
  // The hold guarantees that the advert goes away between its request and the answer, so the
  // released answer has nobody to report to.
  sdk.destroy(ad);
  sdk.releaseHeldLoads();
  sdk.settle();
  EXPECT_TRUE(record.seen().empty());
}

// A build without threads answers loads and raises events only when the frame pumps the SDK,
// on the frame's own thread; a handler that loads again is answered by the next pump.
TEST(HeadlessAdSdk, APumpedSdkAnswersOnThePumpingThreadOnlyWhenPumped) {
  HeadlessAdSdk sdk(false, AdThreading::Pumped);
  EventRecord record;
  AdEvents events = record.handlers();
  // Captured by reference before it has its value. That works because the handler first runs
  // inside pump(), after createInterstitial() has returned.
  AdHandle ad = 0;
  int retries = 0;
  events.failedToLoad = [&](AdHandle, const AdEventArgs&) {
    std::lock_guard lock(record.mutex);
    record.events.push_back("failed");
    record.threads.push_back(std::this_thread::get_id());
    // Loads again after the first failure only: retries goes from 0 to 1 with a new load, then to
    // 2 without one, so settle() comes to an end. The record's lock is still held here, which
    // works because load() queues a job and does not call the handler back.
    if (retries++ == 0) sdk.load(ad, sdk.buildEmptyRequest());
  };
  ad = sdk.createInterstitial("unit", events);
  sdk.load(ad, sdk.buildEmptyRequest());
  EXPECT_TRUE(sdk.jobsWaiting());
  EXPECT_TRUE(record.seen().empty());
  sdk.pump();
  EXPECT_EQ(record.seen(), std::vector<std::string>{"failed"});
  // The load requested during pump() waits for the next one, so a handler that keeps loading
  // cannot trap a single frame.
  EXPECT_TRUE(sdk.jobsWaiting());
  sdk.settle();
  EXPECT_EQ(record.seen(), (std::vector<std::string>{"failed", "failed"}));
  EXPECT_FALSE(sdk.jobsWaiting());
  for (std::thread::id id : record.threads) EXPECT_EQ(id, std::this_thread::get_id());

  // Unsubscribing from within a handler, as a scene does that goes away, neither waits nor
  // lets the listener's later events through.
  int listener = 0;
  HeadlessAdSdk filled(true, AdThreading::Pumped);
  int calls = 0;
  AdEvents own;
  own.listener = &listener;
  own.loaded = [&](AdHandle, const AdEventArgs&) {
    ++calls;
    // Runs inside the very handler it removes. Waiting for running handlers to finish would here
    // mean waiting for itself.
    filled.unsubscribe(&listener);
  };
  own.opening = [&](AdHandle, const AdEventArgs&) { ++calls; };
  AdHandle shown = filled.createInterstitial("unit", own);
  filled.load(shown, filled.buildEmptyRequest());
  filled.settle();
  filled.show(shown);
  filled.settle();
  EXPECT_TRUE(filled.interstitialShown());
  // Only the loaded event was counted: the advert did open, but its opening event no longer had a
  // listener.
  EXPECT_EQ(calls, 1);
}

TEST(HeadlessAdSdk, UnsubscribeWaitsForARunningHandlerAndStopsTheRest) {
  HeadlessAdSdk sdk(true);
  int listener = 0;
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  // Written on the SDK's thread and read on the test's, hence atomic; entered is guarded by m
  // instead, because the condition variable needs it.
  std::atomic<bool> left{false};
  std::atomic<int> calls{0};
  AdEvents events;
  events.listener = &listener;
  events.loaded = [&](AdHandle, const AdEventArgs&) {
    ++calls;
    {
      std::lock_guard lock(m);
      entered = true;
    }
    cv.notify_all();
    // Keeps the handler running while the test calls unsubscribe(). If that call returned without
    // waiting, left would still be false when it is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = true;
  };
  events.opening = [&](AdHandle, const AdEventArgs&) { ++calls; };
  AdHandle ad = sdk.createInterstitial("unit", events);
  sdk.load(ad, sdk.buildEmptyRequest());
  {
    std::unique_lock lock(m);
    // The predicate also covers a handler that entered before the wait began, whose notification
    // would otherwise be missed.
    cv.wait(lock, [&] { return entered; });
  }
  // From here on the handlers may not run, which matters because they refer to locals of this
  // test.
  sdk.unsubscribe(&listener);
  EXPECT_TRUE(left.load());
  sdk.show(ad);
  sdk.settle();
  EXPECT_TRUE(sdk.interstitialShown());
  // The advert was shown after the unsubscribe, so a count of 2 would mean that its opening event
  // still got through.
  EXPECT_EQ(calls.load(), 1);
}

// A content folder with house adverts, written by the test.
class HouseAds : public ::testing::Test {
 protected:
  HouseAds() {
    // Test processes run side by side: each folder gets a random name of its own.
    std::random_device random;
    root = std::filesystem::temp_directory_path() /
           ("fv_house_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "ads");
    std::filesystem::create_directories(root / "art/ads");
    // The files lie under art/, while the list names them without it: ads/a.svg there is
    // art/ads/a.svg here.
    for (const char* p : {"art/ads/a.svg", "art/ads/b.svg", "art/ads/bar.svg"})
      std::ofstream(root / p) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    // The faulty units fail at different steps: "broken" names a creative that is not listed,
    // "nopicture" one that is listed but whose picture file does not exist.
    writeHouse(R"({
      "units": {
        "full": {"format": "interstitial", "creatives": ["a", "b"]},
        "strip": {"format": "banner", "creatives": ["bar"]},
        "broken": {"format": "interstitial", "creatives": ["gone"]},
        "nopicture": {"format": "interstitial", "creatives": ["lost"]}
      },
      "creatives": {
        "a": {"picture": "ads/a.svg", "texts": [
          {"en": "Find every key", "ja": "鍵を見つけよう", "pos": [360, 200], "size": [600, 80]}]},
        "b": {"picture": "ads/b.svg"},
        "bar": {"picture": "ads/bar.svg"},
        "lost": {"picture": "ads/missing.svg"}
      }})");
  }
  ~HouseAds() override { std::filesystem::remove_all(root); }

  // Replaces the whole list. The temporary stream closes at the end of the statement, so the file
  // is complete before an SDK can read it.
  void writeHouse(const std::string& text) { std::ofstream(root / "ads/house.json") << text; }

  // Loads one advert of this unit and returns its events.
  std::vector<std::string> loadOnce(HouseAdSdk& sdk, const std::string& unit, bool banner) {
    EventRecord record;
    AdHandle ad = banner ? sdk.createBanner(unit, sdk.adaptiveBannerSize(AdSize::kFullWidth),
                                            AdPosition::Bottom, record.handlers())
                         : sdk.createInterstitial(unit, record.handlers());
    sdk.load(ad, sdk.buildEmptyRequest());
    // The record lives only as long as this call, so the answer has to arrive before the function
    // returns.
    sdk.settle();
    sdk.destroy(ad);
    return record.seen();
  }

  // The pictures a shown interstitial draws.
  static std::vector<std::string> pictures(const WorkerAdSdk& sdk) {
    DrawList items;
    sdk.appendDrawItems(items);
    std::vector<std::string> out;
    for (const DrawItem& d : items)
      if (d.kind == DrawItem::Kind::Picture) out.push_back(d.picture);
    return out;
  }

  std::filesystem::path root;
};

TEST_F(HouseAds, FailsWithAMessageThatNamesWhatIsWrong) {
  struct Case {
    const char* unit;
    bool banner;
    bool reachable;
    const char* expected;
  };
  // "strip" comes twice: asked for as an interstitial it fails on its format, asked for as a
  // banner it loads.
  const Case cases[] = {
      {"full", false, false, "failed: Network error: the internet is not reachable"},
      {"nobody", false, true, "failed: No fill: no house advert unit 'nobody'"},
      {"strip", false, true, "failed: No fill: unit 'strip' does not serve interstitial adverts"},
      {"broken", false, true, "failed: No fill: house advert 'gone' is missing"},
      {"nopicture", false, true,
       "failed: No fill: house advert 'lost': picture ads/missing.svg is missing"},
      {"strip", true, true, "loaded"},
  };
  for (const Case& c : cases) {
    // A new SDK for each case, so that reachability and the turn of the creatives do not carry
    // over.
    HouseAdSdk sdk(root, false);
    sdk.setReachable(c.reachable);
    EXPECT_EQ(loadOnce(sdk, c.unit, c.banner), std::vector<std::string>{c.expected}) << c.unit;
  }
}

TEST_F(HouseAds, AMalformedListFailsEveryLoad) {
  // The text breaks off inside an array and cannot be parsed. Constructing the SDK still works;
  // the load is what reports the failure.
  writeHouse("{\"units\": [");
  HouseAdSdk sdk(root, false);
  EXPECT_EQ(loadOnce(sdk, "full", false),
            std::vector<std::string>{"failed: No fill: ads/house.json must be an object with "
                                     "\"units\" and \"creatives\""});
}

TEST_F(HouseAds, ShowsTheUnitsCreativesInTurnWithTheWordsOfTheLanguage) {
  for (bool japanese : {false, true}) {
    // A new SDK starts the turn again, so both languages begin with creative "a".
    HouseAdSdk sdk(root, japanese);
    EventRecord record;
    AdHandle first = sdk.createInterstitial("full", record.handlers());
    sdk.load(first, sdk.buildEmptyRequest());
    sdk.settle();
    sdk.show(first);
    DrawList items;
    sdk.appendDrawItems(items);
    std::vector<std::string> texts;
    for (const DrawItem& d : items)
      if (d.kind == DrawItem::Kind::Text) texts.push_back(d.text);
    // The words of the creative, then the plain close button's cross.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.front(), japanese ? "鍵を見つけよう" : "Find every key");
    EXPECT_EQ(pictures(sdk), std::vector<std::string>{"ads/a.svg"});
    ASSERT_TRUE(sdk.closeInterstitial());
    sdk.destroy(first);

    // The second load of the same unit moves on to creative "b", the next in the unit's list.
    AdHandle second = sdk.createInterstitial("full", record.handlers());
    sdk.load(second, sdk.buildEmptyRequest());
    sdk.settle();
    sdk.show(second);
    EXPECT_EQ(pictures(sdk), std::vector<std::string>{"ads/b.svg"});
    sdk.destroy(second);
    // The record goes with this pass: let every event reach it first.
    sdk.settle();
  }
}

}  // namespace
}  // namespace fv
