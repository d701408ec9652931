#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_screen.h"
#include "ads/ad_sdk.h"
#include "engine/components.h"
#include "engine/geometry.h"

namespace fv {

// The kind of advert an ad unit serves.
enum class AdFormat { Interstitial, Banner };

// What an advert shows once it has loaded: a background, a picture, and its words as separate
// text items, laid out in the advert's own box (canvas units, origin at the box's top left).
struct AdCreative {
  // One line or paragraph of the advert's words.
  struct Text {
    std::string text;
    Vec2 centre{};
    Vec2 size{};
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
  };
  Color background{0.114f, 0.169f, 0.325f, 1};
  // A picture below content/art, drawn over the whole box; empty for none.
  std::string picture;
  // The interstitial's close button picture; empty draws a plain square with a cross.
  std::string closePicture;
  std::vector<Text> texts;
};

// The answer to one load: an advert to show, or the SDK's message saying why there is none.
struct AdAnswer {
  bool filled = false;
  std::string message;
  AdCreative creative;
};

// The events an advert raises.
enum class AdEvent { Loaded, FailedToLoad, Opening, Closed, LeftApplication };

// Where an SDK's loads are answered and its events raised: on a worker thread of its own, or on
// the thread that calls pump() once a frame (a build without threads, such as the browser's,
// where a worker that writes to the log or the console waits for the main thread).
enum class AdThreading { Worker, Pumped };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr AdThreading kDefaultAdThreading = AdThreading::Pumped;
#else
inline constexpr AdThreading kDefaultAdThreading = AdThreading::Worker;
#endif

// The message of a load made while the internet is not reachable.
inline constexpr const char* kOfflineMessage = "Network error: the internet is not reachable";

// The working part both of our SDKs share: the adverts and their states behind one mutex, a
// worker thread that answers loads and raises every event, and what the player sees of the
// adverts. A subclass only says how a load is answered (fill()).
class WorkerAdSdk : public AdSdk, public AdScreen {
 public:
  explicit WorkerAdSdk(AdThreading threading = kDefaultAdThreading);
  ~WorkerAdSdk() override;
  WorkerAdSdk(const WorkerAdSdk&) = delete;
  WorkerAdSdk& operator=(const WorkerAdSdk&) = delete;

  // --- AdSdk ---
  void initialize(const std::string& appId, std::function<void(const AdInitStatus&)> done) override;
  AdHandle createInterstitial(const std::string& unitId, AdEvents events) override;
  AdRequest buildEmptyRequest() const override;
  AdRequest buildRequestWithTestDevices(std::vector<std::string> devices) const override;
  void load(AdHandle ad, const AdRequest& request) override;
  bool isLoaded(AdHandle interstitial) const override;
  void show(AdHandle interstitial) override;
  void destroy(AdHandle ad) override;
  AdSize adaptiveBannerSize(int width) const override;
  AdHandle createBanner(const std::string& unitId, AdSize size, AdPosition position,
                        AdEvents events) override;
  float bannerHeightPixels(AdHandle banner) const override;
  float bannerWidthPixels(AdHandle banner) const override;
  void unsubscribe(const void* listener) override;

  // --- AdScreen ---
  bool interstitialShown() const override;
  bool bannerShown() const override;
  void appendDrawItems(DrawList& out) const override;
  bool handleTap(Vec2 canvasPoint) override;
  bool closeInterstitial() override;
  std::uint64_t revision() const override { return revision_.load(); }

  // Loads answered while this is false fail with a network error. The app passes on what the
  // device says once a frame.
  void setReachable(bool reachable) { reachable_.store(reachable); }
  // How many screen pixels one canvas unit covers; banner sizes are read in pixels.
  void setPixelsPerUnit(float pixels);
  // Waits until every queued load and event has been delivered. Headless runs call it after
  // each frame, so that a scripted run comes out the same every time.
  void settle();

  // A pumped SDK runs the jobs queued before this call (answers, events) on the calling thread;
  // a worker's SDK does nothing here.
  void pump();
  // Whether jobs wait to be run, so that the frame loop knows to come back soon.
  bool jobsWaiting() const;

  // Banners that exist now (created and not yet destroyed), loaded or not.
  std::size_t bannerCount() const;
  // Loads asked for so far, of one format.
  std::size_t loadsRequested(AdFormat format) const;
  // Raises an event of an advert from the worker thread, as a click on it or the system would.
  void raise(AdHandle ad, AdEvent event, AdEventArgs args = {});

 protected:
  // Runs on the worker thread: what a load of this format for this unit gets.
  virtual AdAnswer fill(AdFormat format, const std::string& unitId, const AdRequest& request) = 0;
  // Hands a load job to the worker; the headless SDK holds jobs back on command.
  virtual void queueLoad(std::function<void()> job) { post(std::move(job)); }
  // Queues a job for the worker thread.
  void post(std::function<void()> job);
  // Ends the worker thread, dropping jobs not yet started. A subclass calls this first in its
  // destructor, because the worker calls its fill().
  void stopWorker();

 private:
  enum class State { Idle, Loading, Loaded, Failed, Shown, Closed };
  struct Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdSize size;
    AdEvents events;
    State state = State::Idle;
    std::uint64_t loadSerial = 0;
    AdCreative creative;
  };

  void run();
  // Runs one queued job with mutex_ released; `lock` holds mutex_ on entry and on return.
  void runOne(std::unique_lock<std::mutex>& lock);
  AdHandle add(Ad ad);
  // On the worker: records a load's answer and raises loaded or failed.
  void finishLoad(AdHandle ad, std::uint64_t serial, AdAnswer answer);
  // On the worker: calls the advert's handler for the event, if it still has one.
  void deliver(AdHandle ad, AdEvent event, const AdEventArgs& args);
  // Closes the shown interstitial; the caller holds mutex_. Returns the advert closed, or 0.
  AdHandle closeLocked();
  void drawCreative(const AdCreative& creative, Vec2 topLeft, Vec2 size, DrawList& out) const;

  mutable std::mutex mutex_;
  // Held while a handler runs, so that unsubscribe() can wait for it; a handler may call back
  // into the SDK (and even unsubscribe), hence recursive.
  std::recursive_mutex deliverMutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  const AdThreading threading_;
  bool running_ = false;
  bool stop_ = false;
  std::thread worker_;

  std::map<AdHandle, Ad> ads_;
  AdHandle next_ = 1;
  AdHandle shown_ = 0;
  float pixelsPerUnit_ = 1;
  std::size_t interstitialLoads_ = 0;
  std::size_t bannerLoads_ = 0;
  std::atomic<bool> reachable_{true};
  std::atomic<std::uint64_t> revision_{0};
};

}  // namespace fv
