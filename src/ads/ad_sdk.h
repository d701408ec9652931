#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fv {

// An advert the SDK made: an interstitial or a banner. 0 stands for no advert.
using AdHandle = std::uint64_t;

// The data of an advert event: the SDK's message for a failed load, empty otherwise.
struct AdEventArgs {
  std::string message;
};

// One event handler: the advert that raised the event, and the event's data. The SDK calls it
// on a thread of its own, at any time after a load or a show.
using AdEventHandler = std::function<void(AdHandle sender, const AdEventArgs& args)>;

// The five events of an advert, and who subscribed to them, so that a controller that goes
// away can take all of its handlers back at once.
struct AdEvents {
  const void* listener = nullptr;
  AdEventHandler loaded;
  AdEventHandler failedToLoad;
  AdEventHandler opening;
  AdEventHandler closed;
  AdEventHandler leftApplication;
};

// What the SDK reports once it has initialised.
struct AdInitStatus {
  bool ready = false;
  std::string description;
};

// A request to load an advert: no targeting, only the devices that are served test adverts.
struct AdRequest {
  std::vector<std::string> testDevices;
};

// A banner's size in the SDK's device-independent units, which on the desktop are canvas units.
struct AdSize {
  // The width that stands for the full width of the screen.
  static constexpr int kFullWidth = -1;
  int width = 0;
  int height = 0;
};

// Where a banner sits on the screen.
enum class AdPosition { Bottom };

// The mobile advertising SDK, told by the operations the game calls. Every call may come from
// any thread (the interstitial's closed handler calls back from the SDK's own thread).
class AdSdk {
 public:
  virtual ~AdSdk() = default;

  // Starts the SDK for an application id; `done` runs on the SDK's thread when it is ready.
  virtual void initialize(const std::string& appId,
                          std::function<void(const AdInitStatus&)> done) = 0;
  // A new interstitial for an ad unit, with its five event handlers. It loads nothing yet.
  virtual AdHandle createInterstitial(const std::string& unitId, AdEvents events) = 0;
  // A request with no test devices.
  virtual AdRequest buildEmptyRequest() const = 0;
  // A request that registers these devices for test adverts, in this order.
  virtual AdRequest buildRequestWithTestDevices(std::vector<std::string> devices) const = 0;
  // Loads an interstitial or a banner; the result arrives as its loaded or failed event.
  virtual void load(AdHandle ad, const AdRequest& request) = 0;
  // The interstitial has loaded and has not been shown yet.
  virtual bool isLoaded(AdHandle interstitial) const = 0;
  // Covers the screen with a loaded interstitial until the player closes it.
  virtual void show(AdHandle interstitial) = 0;
  // Takes an interstitial or a banner away for good; the handle is not used again.
  virtual void destroy(AdHandle ad) = 0;
  // The anchored adaptive banner size for the current orientation at this width
  // (AdSize::kFullWidth for the full screen width).
  virtual AdSize adaptiveBannerSize(int width) const = 0;
  // A new banner of this size at this position, with its five event handlers. It shows by
  // itself once it has loaded.
  virtual AdHandle createBanner(const std::string& unitId, AdSize size, AdPosition position,
                                AdEvents events) = 0;
  // A banner's size on the screen in pixels; 0 for a banner that does not exist.
  virtual float bannerHeightPixels(AdHandle banner) const = 0;
  virtual float bannerWidthPixels(AdHandle banner) const = 0;

  // Drops every handler that `listener` subscribed. When this returns, none of them is running
  // and none will run again. A controller calls it when its scene goes away.
  virtual void unsubscribe(const void* listener) = 0;
};

}  // namespace fv
