/*
 * Turns SVG files into pixel surfaces, either directly or ahead of need through SvgWorker. With a
 * thread, a job moves from queue_ to running_ to finished_, where the caller takes it; without
 * one, step does the same work on the caller's thread. Surfaces meant for the disk cache travel
 * separately through toKeep_. The mutex guards this state but is released while a picture is
 * rasterised or written. A caller that has taken a result must call handedOver before another job
 * starts.
 */
#include "platform/sdl/rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/heap.h"
#include "platform/sdl/names.h"
#include "platform/sdl/picture_disk_cache.h"

namespace fv::sdl {

// rasterisePicture compares this constant directly with SDL's format numbers, so the build stops
// if the two ever differ.
static_assert(kTextureFormat == SDL_PIXELFORMAT_ABGR8888);

// The caller owns the returned surface, which is in kTextureFormat. On null, `error` says why.
SDL_Surface* rasterisePicture(const std::filesystem::path& artDir, const std::string& name,
                              int width, int height, std::string& error) {
  if (!nameStaysBelowFolder(name)) {
    error = "picture " + quoteForLog(name) + " is not a path below the art folder";
    return nullptr;
  }
  const std::filesystem::path file = artDir / name;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) {
    error = "picture " + quoteForLog(name) + " cannot be read: " + SDL_GetError();
    return nullptr;
  }
  // The SVG reader leaks what it parsed when that has no size, so what is plainly no SVG at all
  // never reaches it.
  if (!IMG_isSVG(rw)) {
    SDL_RWclose(rw);
    error = "picture " + quoteForLog(name) + " is not an SVG file";
    return nullptr;
  }
  // IMG_isSVG puts the stream back where it was, so the reader starts at the beginning. Neither
  // call closes the stream, hence the close on both paths.
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
    error = "picture " + quoteForLog(name) + " is not a drawable SVG: " + IMG_GetError();
    if (loaded) SDL_FreeSurface(loaded);
    return nullptr;
  }
  if (loaded->format->format != kTextureFormat) {
    // Here, on the thread that rasterised it, never in a frame.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, kTextureFormat, 0);
    // The conversion makes a new surface, so the old one is freed whether or not it succeeded.
    SDL_FreeSurface(loaded);
    if (!converted) {
      error = "picture " + quoteForLog(name) +
              " cannot be converted to the textures' pixel format: " + SDL_GetError();
      return nullptr;
    }
    loaded = converted;
  }
  return loaded;
}

SDL_Surface* loadPicture(const std::filesystem::path& artDir, PictureDiskCache* disk,
                         const PictureJob& job, std::string& error, bool* rasterised) {
  // The cache lookup reads the SVG too, so a name that leads out of the art folder must skip it;
  // rasterisePicture then refuses the name and sets the error.
  const bool safe = nameStaysBelowFolder(job.picture);
  if (disk && safe) {
    if (SDL_Surface* cached = disk->load(job.picture, artDir / job.picture, job.width, job.height)) {
      return cached;
    }
  }
  // Set before the attempt, so it is true for a failed one as well. A cache hit leaves it
  // untouched, so the caller has to start it at false.
  if (rasterised) *rasterised = true;
  return rasterisePicture(artDir, job.picture, job.width, job.height, error);
}

namespace {

// Finished pictures that may wait to be taken before the worker stops.
constexpr std::size_t kHeldResults = 1;

}  // namespace

SvgWorker::SvgWorker(std::filesystem::path artDir, bool threaded, PictureDiskCache* disk)
    : artDir_(std::move(artDir)), threaded_(threaded), disk_(disk) {
  // Started in the body, when all members are initialised, since run uses them at once. `disk` is
  // not owned and must outlive the worker.
  if (threaded_) thread_ = std::thread([this] { run(); });
}

SvgWorker::~SvgWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // A picture being rasterised is finished first. Surfaces still in toKeep_ after the join are
  // freed without being written.
  if (thread_.joinable()) thread_.join();
  for (auto& result : finished_) SDL_FreeSurface(result.surface);
  for (auto& kept : toKeep_) SDL_FreeSurface(kept.surface);
}

// Takes over the surface in every case: it is freed here when there is no disk cache, otherwise
// after it has been written.
void SvgWorker::keep(const PictureJob& job, SDL_Surface* surface) {
  if (!disk_ || !surface) {
    SDL_FreeSurface(surface);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    toKeep_.push_back({job, surface, {}});
  }
  wake_.notify_one();
}

void SvgWorker::keepWaiting(std::unique_lock<std::mutex>& lock) {
  while (!toKeep_.empty()) {
    PictureResult kept = std::move(toKeep_.front());
    toKeep_.pop_front();
    // The surface has left the list, so this thread alone holds it and can write it unlocked while
    // others use the queue. The loop also picks up surfaces added meanwhile.
    lock.unlock();
    disk_->store(kept.job.picture, artDir_ / kept.job.picture, kept.job.width, kept.job.height,
                 kept.surface);
    SDL_FreeSurface(kept.surface);
    lock.lock();
  }
}

bool SvgWorker::canStart() const {
  // Call with the mutex held. Disk writes may always go ahead, but a new picture waits until no
  // finished one is held and the last one taken has been handed over.
  return !toKeep_.empty() || (!queue_.empty() && finished_.size() < kHeldResults && !handing_);
}

void SvgWorker::handedOver() {
  {
    std::lock_guard lock(mutex_);
    if (!handing_) return;
    handing_ = false;
  }
  wake_.notify_one();
}

void SvgWorker::request(std::vector<PictureJob> jobs) {
  {
    std::lock_guard lock(mutex_);
    // Replaces only jobs not yet started, so an empty list cancels those; the running job and
    // finished results stay.
    queue_.assign(std::make_move_iterator(jobs.begin()), std::make_move_iterator(jobs.end()));
  }
  wake_.notify_one();
}

bool SvgWorker::pending(const PictureJob& job) const {
  std::lock_guard lock(mutex_);
  if (running_ == job) return true;
  if (std::find(queue_.begin(), queue_.end(), job) != queue_.end()) return true;
  return std::any_of(finished_.begin(), finished_.end(),
                     [&](const PictureResult& r) { return r.job == job; });
}

// An empty result means the caller has to rasterise the picture itself. A queued job is removed so
// that the worker does not repeat it, a running one is waited for, and a finished one is taken.
std::optional<PictureResult> SvgWorker::claim(const PictureJob& job) {
  std::unique_lock lock(mutex_);
  if (auto it = std::find(queue_.begin(), queue_.end(), job); it != queue_.end()) {
    queue_.erase(it);
    return std::nullopt;
  }
  progress_.wait(lock, [&] { return running_ != job; });
  return take(job);
}

std::optional<PictureResult> SvgWorker::takeIfFinished(const PictureJob& job) {
  std::unique_lock lock(mutex_);
  return take(job);
}

// The caller holds the mutex.
std::optional<PictureResult> SvgWorker::take(const PictureJob& job) {
  auto it = std::find_if(finished_.begin(), finished_.end(),
                         [&](const PictureResult& r) { return r.job == job; });
  if (it == finished_.end()) return std::nullopt;
  PictureResult result = std::move(*it);
  finished_.erase(it);
  // Holds the worker back until handedOver, so it does not rasterise the next picture while the
  // caller still has this one's surface.
  handing_ = true;
  return result;
}

void SvgWorker::hurry(const std::vector<PictureJob>& jobs) {
  {
    std::lock_guard lock(mutex_);
    // Collected apart so that the given order survives, with duplicates dropped: hurrying C and D
    // into a queue of A, B, C gives C, D, A, B.
    std::deque<PictureJob> front;
    for (const PictureJob& job : jobs) {
      if (running_ == job || std::find(front.begin(), front.end(), job) != front.end()) continue;
      if (std::any_of(finished_.begin(), finished_.end(),
                      [&](const PictureResult& r) { return r.job == job; }))
        continue;
      if (auto it = std::find(queue_.begin(), queue_.end(), job); it != queue_.end())
        queue_.erase(it);
      front.push_back(job);
    }
    queue_.insert(queue_.begin(), front.begin(), front.end());
  }
  wake_.notify_one();
}

std::optional<PictureResult> SvgWorker::takeFinished() {
  std::unique_lock lock(mutex_);
  if (finished_.empty()) return std::nullopt;
  PictureResult result = std::move(finished_.front());
  finished_.erase(finished_.begin());
  handing_ = true;
  return result;
}

bool SvgWorker::busy() const {
  std::lock_guard lock(mutex_);
  // Finished results count as work, so this stays true until the caller has taken them.
  return !queue_.empty() || running_ || !finished_.empty() || !toKeep_.empty();
}

bool SvgWorker::waitForResult(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // Also true when nothing is queued or running, so true does not promise a result. A timeout of
  // zero or less just checks once.
  return progress_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [&] {
    return !finished_.empty() || (queue_.empty() && !running_);
  });
}

void SvgWorker::step() {
  std::unique_lock lock(mutex_);
  if (threaded_) return;
  // One call writes all the waiting surfaces but rasterises at most one picture.
  keepWaiting(lock);
  if (queue_.empty() || finished_.size() >= kHeldResults || handing_) return;
  const PictureJob job = queue_.front();
  queue_.pop_front();
  lock.unlock();
  PictureResult result{job, nullptr, {}};
  result.surface = loadPicture(artDir_, disk_, job, result.error, &result.rasterised);
  lock.lock();
  finished_.push_back(std::move(result));
}

void SvgWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || canStart(); });
    if (stopping_) break;
    keepWaiting(lock);
    // Checked again because the wake may have been for disk writes alone, and keepWaiting released
    // the mutex, so the queue may have changed.
    if (queue_.empty() || finished_.size() >= kHeldResults || handing_) continue;
    running_ = std::move(queue_.front());
    queue_.pop_front();
    // A copy to work from unlocked; running_ stays set meanwhile so that pending, claim and hurry
    // can see the job.
    const PictureJob job = *running_;
    lock.unlock();
    PictureResult result{job, nullptr, {}};
    result.surface = loadPicture(artDir_, disk_, job, result.error, &result.rasterised);
    // What the SVG's parse and rasterisation freed goes back to the system now, not when the
    // main thread next evicts: kept, it would sit beside the textures made after it.
    if (result.rasterised) returnFreedMemory();
    lock.lock();
    // The result goes in and running_ is cleared under one lock, so claim finds the result as soon
    // as its wait ends. A failed picture is passed on too, with a null surface and its error.
    finished_.push_back(std::move(result));
    running_.reset();
    progress_.notify_all();
  }
  lock.unlock();
  // SDL keeps its error text per thread and frees it only when asked, on threads it did not
  // start.
  SDL_TLSCleanup();
}

}  // namespace fv::sdl
