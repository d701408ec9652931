#include "ads/worker_ad_sdk.h"

#include <algorithm>
#include <cmath>

namespace fv {

namespace {

// The interstitial's close button: top right, large enough for a thumb.
constexpr Vec2 kCloseCentre{656, 64};
// With the centre at 656, 64 the button spans x 612 to 700 and y 20 to 108. Drawing and the tap
// test share both constants, so they cannot drift apart.
constexpr float kCloseSize = 88;
// The strip height of a full-width banner, and the smallest banner the SDK makes.
constexpr int kBannerHeight = static_cast<int>(kBannerBottom - kBannerTop);
constexpr int kMinBannerHeight = 50;

bool inside(Vec2 p, Vec2 centre, Vec2 size) {
  return std::abs(p.x - centre.x) <= size.x / 2 && std::abs(p.y - centre.y) <= size.y / 2;
}

DrawItem fillItem(Vec2 centre, Vec2 size, Color color) {
  DrawItem d;
  d.kind = DrawItem::Kind::Fill;
  d.centre = centre;
  d.size = size;
  d.color = color;
  return d;
}

}  // namespace

WorkerAdSdk::WorkerAdSdk(AdThreading threading) : threading_(threading) {
  if (threading_ == AdThreading::Worker) worker_ = std::thread([this] { run(); });
}

WorkerAdSdk::~WorkerAdSdk() {
  stopWorker();
}

// May be called twice: a derived destructor calls it first, and the base destructor's call then
// returns at stop_. Waiting jobs are dropped unanswered, while a running job is finished.
void WorkerAdSdk::stopWorker() {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    stop_ = true;
    jobs_.clear();
  }
  // mutex_ is free again here, as the worker needs it to finish its job and leave the loop;
  // joining under the lock would hang.
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
  idle_.notify_all();
}

void WorkerAdSdk::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) break;
    runOne(lock);
  }
  running_ = false;
}

void WorkerAdSdk::runOne(std::unique_lock<std::mutex>& lock) {
  std::function<void()> job = std::move(jobs_.front());
  jobs_.pop_front();
  running_ = true;
  lock.unlock();
  job();
  lock.lock();
  running_ = false;
  if (jobs_.empty()) idle_.notify_all();
}

void WorkerAdSdk::pump() {
  if (threading_ != AdThreading::Pumped) return;
  std::unique_lock lock(mutex_);
  // Jobs that these jobs queue wait for the next pump, so that a handler that loads again on
  // every failure cannot hold the frame.
  for (std::size_t n = jobs_.size(); n > 0 && !stop_ && !jobs_.empty(); --n) runOne(lock);
}

bool WorkerAdSdk::jobsWaiting() const {
  std::lock_guard lock(mutex_);
  return !jobs_.empty() || running_;
}

void WorkerAdSdk::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    // After the stop no thread would run the job, so it is dropped.
    if (stop_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerAdSdk::settle() {
  if (threading_ == AdThreading::Pumped) {
    while (true) {
      {
        std::lock_guard lock(mutex_);
        if (stop_ || jobs_.empty()) return;
      }
      pump();
    }
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && !running_); });
}

void WorkerAdSdk::initialize(const std::string& appId,
                             std::function<void(const AdInitStatus&)> done) {
  post([appId, done = std::move(done)] {
    if (done) done(AdInitStatus{true, "ready for " + appId});
  });
}

AdHandle WorkerAdSdk::add(Ad ad) {
  std::lock_guard lock(mutex_);
  AdHandle handle = next_++;
  ads_.emplace(handle, std::move(ad));
  return handle;
}

AdHandle WorkerAdSdk::createInterstitial(const std::string& unitId, AdEvents events) {
  Ad ad;
  ad.format = AdFormat::Interstitial;
  ad.unitId = unitId;
  ad.size = {static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  ad.events = std::move(events);
  return add(std::move(ad));
}

AdHandle WorkerAdSdk::createBanner(const std::string& unitId, AdSize size, AdPosition,
                                   AdEvents events) {
  Ad ad;
  ad.format = AdFormat::Banner;
  ad.unitId = unitId;
  // Full width and anything wider become the canvas width. The height is then kept between 50 and
  // 120, so 0 becomes 50 and 200 becomes 120.
  if (size.width == AdSize::kFullWidth || size.width > static_cast<int>(kCanvasWidth))
    size.width = static_cast<int>(kCanvasWidth);
  size.height = std::clamp(size.height, kMinBannerHeight, kBannerHeight);
  ad.size = size;
  ad.events = std::move(events);
  return add(std::move(ad));
}

AdRequest WorkerAdSdk::buildEmptyRequest() const {
  return AdRequest{};
}

AdRequest WorkerAdSdk::buildRequestWithTestDevices(std::vector<std::string> devices) const {
  return AdRequest{std::move(devices)};
}

void WorkerAdSdk::load(AdHandle handle, const AdRequest& request) {
  std::uint64_t serial = 0;
  AdFormat format;
  std::string unitId;
  {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    // An unknown handle or an advert on screen is left alone; a loaded, failed or closed one may
    // load again.
    if (it == ads_.end() || it->second.state == State::Shown) return;
    Ad& ad = it->second;
    ad.state = State::Loading;
    // Each load gets a new serial. If a second load raises it from 1 to 2, the first answer
    // arrives with 1 and finishLoad() drops it.
    serial = ++ad.loadSerial;
    format = ad.format;
    unitId = ad.unitId;
    ++(format == AdFormat::Banner ? bannerLoads_ : interstitialLoads_);
  }
  // Queued after mutex_ is released, since post() locks it. The job carries copies because the
  // advert may be destroyed before it runs, and it checks reachability only then, so a delayed
  // load can still fail as offline.
  queueLoad([this, handle, serial, format, unitId, request] {
    AdAnswer answer =
        reachable_.load() ? fill(format, unitId, request) : AdAnswer{false, kOfflineMessage, {}};
    finishLoad(handle, serial, std::move(answer));
  });
}

void WorkerAdSdk::finishLoad(AdHandle handle, std::uint64_t serial, AdAnswer answer) {
  {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    // Destroyed meanwhile, or loaded again: this answer is stale.
    if (it == ads_.end() || it->second.loadSerial != serial || it->second.state != State::Loading)
      return;
    it->second.state = answer.filled ? State::Loaded : State::Failed;
    it->second.creative = std::move(answer.creative);
    ++revision_;
  }
  if (answer.filled)
    deliver(handle, AdEvent::Loaded, {});
  else
    deliver(handle, AdEvent::FailedToLoad, {answer.message});
}

void WorkerAdSdk::deliver(AdHandle handle, AdEvent event, const AdEventArgs& args) {
  // Held until the handler returns, so that unsubscribe() can wait for it.
  std::lock_guard delivering(deliverMutex_);
  AdEventHandler handler;
  {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    // An advert destroyed after its event was queued gets no call.
    if (it == ads_.end()) return;
    const AdEvents& e = it->second.events;
    switch (event) {
      case AdEvent::Loaded:
        handler = e.loaded;
        break;
      case AdEvent::FailedToLoad:
        handler = e.failedToLoad;
        break;
      case AdEvent::Opening:
        handler = e.opening;
        break;
      case AdEvent::Closed:
        handler = e.closed;
        break;
      case AdEvent::LeftApplication:
        handler = e.leftApplication;
        break;
    }
  }
  // Called on a copy without the state lock: the handler may destroy this very advert.
  if (handler) handler(handle, args);
}

// Queues the event, so that the handler runs on the worker and not inside show() or a tap. Call it
// without mutex_, which post() takes.
void WorkerAdSdk::raise(AdHandle handle, AdEvent event, AdEventArgs args) {
  post([this, handle, event, args = std::move(args)] { deliver(handle, event, args); });
}

bool WorkerAdSdk::isLoaded(AdHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(handle);
  return it != ads_.end() && it->second.format == AdFormat::Interstitial &&
         it->second.state == State::Loaded;
}

void WorkerAdSdk::show(AdHandle handle) {
  {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(handle);
    // One interstitial at a time: a second show() is ignored while shown_ is set.
    if (it == ads_.end() || it->second.format != AdFormat::Interstitial ||
        it->second.state != State::Loaded || shown_ != 0)
      return;
    it->second.state = State::Shown;
    shown_ = handle;
    ++revision_;
  }
  raise(handle, AdEvent::Opening);
}

void WorkerAdSdk::destroy(AdHandle handle) {
  std::lock_guard lock(mutex_);
  // Erasing drops the handlers too, so destroying a shown interstitial uncovers the screen without
  // a closed event.
  if (ads_.erase(handle)) ++revision_;
  if (shown_ == handle) shown_ = 0;
}

AdSize WorkerAdSdk::adaptiveBannerSize(int width) const {
  // The height is a sixth of the width, kept between 50 and 120: 480 gives 80, while 240 gives 40
  // and is raised to 50.
  if (width == AdSize::kFullWidth || width > static_cast<int>(kCanvasWidth))
    width = static_cast<int>(kCanvasWidth);
  // Taller for wider screens, within the banner strip.
  int height =
      std::clamp(static_cast<int>(std::lround(width / 6.0)), kMinBannerHeight, kBannerHeight);
  return AdSize{width, height};
}

float WorkerAdSdk::bannerHeightPixels(AdHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(handle);
  if (it == ads_.end() || it->second.format != AdFormat::Banner) return 0.0f;
  // A banner 80 units high at 1.5 pixels per unit gives 120.
  return static_cast<float>(it->second.size.height) * pixelsPerUnit_;
}

float WorkerAdSdk::bannerWidthPixels(AdHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = ads_.find(handle);
  if (it == ads_.end() || it->second.format != AdFormat::Banner) return 0.0f;
  return static_cast<float>(it->second.size.width) * pixelsPerUnit_;
}

void WorkerAdSdk::unsubscribe(const void* listener) {
  if (!listener) return;
  // Waits for a handler that is running now; afterwards none of this listener's can start.
  std::lock_guard delivering(deliverMutex_);
  std::lock_guard lock(mutex_);
  for (auto& [handle, ad] : ads_)
    if (ad.events.listener == listener) ad.events = AdEvents{};
}

void WorkerAdSdk::setPixelsPerUnit(float pixels) {
  std::lock_guard lock(mutex_);
  // Zero, a negative number or NaN becomes 1, so a bad scale cannot turn banner sizes into 0 or
  // less.
  pixelsPerUnit_ = pixels > 0 ? pixels : 1.0f;
}

std::size_t WorkerAdSdk::bannerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      ads_.begin(), ads_.end(), [](const auto& a) { return a.second.format == AdFormat::Banner; }));
}

std::size_t WorkerAdSdk::loadsRequested(AdFormat format) const {
  std::lock_guard lock(mutex_);
  return format == AdFormat::Banner ? bannerLoads_ : interstitialLoads_;
}

bool WorkerAdSdk::interstitialShown() const {
  std::lock_guard lock(mutex_);
  return shown_ != 0;
}

bool WorkerAdSdk::bannerShown() const {
  std::lock_guard lock(mutex_);
  return std::any_of(ads_.begin(), ads_.end(), [](const auto& a) {
    return a.second.format == AdFormat::Banner && a.second.state == State::Loaded;
  });
}

// The caller holds mutex_ and raises the closed event after releasing it. The advert stays in the
// map as Closed, so deliver() can still find its handlers; destroy() removes it.
AdHandle WorkerAdSdk::closeLocked() {
  AdHandle closed = shown_;
  if (!closed) return 0;
  shown_ = 0;
  if (auto it = ads_.find(closed); it != ads_.end()) it->second.state = State::Closed;
  ++revision_;
  return closed;
}

bool WorkerAdSdk::closeInterstitial() {
  AdHandle closed;
  {
    std::lock_guard lock(mutex_);
    closed = closeLocked();
  }
  if (!closed) return false;
  raise(closed, AdEvent::Closed);
  return true;
}

bool WorkerAdSdk::handleTap(Vec2 p) {
  AdHandle closed = 0;
  {
    std::lock_guard lock(mutex_);
    if (shown_) {
      // The interstitial takes every tap; only its close button does something.
      if (inside(p, kCloseCentre, {kCloseSize, kCloseSize})) closed = closeLocked();
    } else {
      // A banner takes taps on its own area only, measured up from the strip's bottom edge: at a
      // height of 80 that is y 1200 to 1280. Such a tap raises no event.
      bool onBanner = false;
      for (const auto& [handle, ad] : ads_)
        if (ad.format == AdFormat::Banner && ad.state == State::Loaded &&
            p.y >= kBannerBottom - static_cast<float>(ad.size.height) && p.y <= kBannerBottom &&
            std::abs(p.x - kCanvasWidth / 2) <= static_cast<float>(ad.size.width) / 2)
          onBanner = true;
      return onBanner;
    }
  }
  if (closed) raise(closed, AdEvent::Closed);
  return true;
}

// Text centres count from the advert's top left corner, so one routine serves both banners and the
// full screen. The background goes in first, then the picture, then the texts.
void WorkerAdSdk::drawCreative(const AdCreative& creative, Vec2 topLeft, Vec2 size,
                               DrawList& out) const {
  Vec2 centre{topLeft.x + size.x / 2, topLeft.y + size.y / 2};
  out.push_back(fillItem(centre, size, creative.background));
  if (!creative.picture.empty()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Picture;
    d.centre = centre;
    d.size = size;
    d.picture = creative.picture;
    out.push_back(std::move(d));
  }
  for (const auto& t : creative.texts) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.centre = topLeft + t.centre;
    d.size = t.size;
    d.text = t.text;
    d.color = t.color;
    d.fontSize = t.fontSize;
    d.align = t.align;
    out.push_back(std::move(d));
  }
}

void WorkerAdSdk::appendDrawItems(DrawList& out) const {
  std::lock_guard lock(mutex_);
  for (const auto& [handle, ad] : ads_) {
    if (ad.format != AdFormat::Banner || ad.state != State::Loaded) continue;
    Vec2 size{static_cast<float>(ad.size.width), static_cast<float>(ad.size.height)};
    drawCreative(ad.creative, {(kCanvasWidth - size.x) / 2, kBannerBottom - size.y}, size, out);
  }
  // The interstitial is added after the banners. When none is shown, shown_ is 0 and the drawing
  // ends here.
  auto shown = ads_.find(shown_);
  if (shown == ads_.end()) return;
  const AdCreative& c = shown->second.creative;
  drawCreative(c, {0, 0}, {kCanvasWidth, kCanvasHeight}, out);
  if (!c.closePicture.empty()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Picture;
    d.centre = kCloseCentre;
    d.size = {kCloseSize, kCloseSize};
    d.picture = c.closePicture;
    out.push_back(std::move(d));
  } else {
    // Without a close picture a plain button is drawn in the same place, so the player can see the
    // area that handleTap() tests.
    out.push_back(fillItem(kCloseCentre, {kCloseSize, kCloseSize}, {0.114f, 0.169f, 0.325f, 1}));
    DrawItem x;
    x.kind = DrawItem::Kind::Text;
    x.centre = kCloseCentre;
    x.size = {kCloseSize, kCloseSize};
    x.text = "\xC3\x97";
    x.fontSize = 56;
    x.color = {0.957f, 0.969f, 0.984f, 1};
    out.push_back(std::move(x));
  }
}

}  // namespace fv
