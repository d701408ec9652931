/*
 * Turns SVG pictures into surfaces, either at once on the calling thread or ahead of need on one
 * worker thread. A job moves from queue_ to running_ to finished_, and each move happens under
 * mutex_, so a job never drops out of sight between two of them; the rasterising itself runs
 * unlocked. wake_ tells the worker of new jobs or shutdown, and progress_ tells waiting callers
 * that a job has ended. Surfaces still in finished_ belong to the SvgWorker until they are taken.
 */
#include "platform/sdl/rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/names.h"

namespace fv::sdl {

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
  // The reader leaves rw open, so it is closed here whether or not loading worked.
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
    error = "picture " + quoteForLog(name) + " is not a drawable SVG: " + IMG_GetError();
    if (loaded) SDL_FreeSurface(loaded);
    return nullptr;
  }
  return loaded;
}

// thread_ is the last member declared, so the mutex, the queue and artDir_ exist before run() can
// touch them.
SvgWorker::SvgWorker(std::filesystem::path artDir)
    : artDir_(std::move(artDir)), thread_([this] { run(); }) {}

// A job already being rasterised is finished first, so this can block for that long. After the
// join no other thread touches finished_, so it is read without the lock.
SvgWorker::~SvgWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
  for (auto& result : finished_) SDL_FreeSurface(result.surface);
}

void SvgWorker::request(std::vector<PictureJob> jobs) {
  {
    std::lock_guard lock(mutex_);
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

std::optional<PictureResult> SvgWorker::claim(const PictureJob& job) {
  std::unique_lock lock(mutex_);
  if (auto it = std::find(queue_.begin(), queue_.end(), job); it != queue_.end()) {
    queue_.erase(it);
    return std::nullopt;
  }
  // The condition also holds when nothing is running, so a job the worker does not know returns
  // nullopt at once. A job that failed comes back as a result with a null surface and its error,
  // not as nullopt.
  progress_.wait(lock, [&] { return running_ != job; });
  auto it = std::find_if(finished_.begin(), finished_.end(),
                         [&](const PictureResult& r) { return r.job == job; });
  if (it == finished_.end()) return std::nullopt;
  PictureResult result = std::move(*it);
  finished_.erase(it);
  return result;
}

std::vector<PictureResult> SvgWorker::takeFinished() {
  std::lock_guard lock(mutex_);
  std::vector<PictureResult> out;
  out.swap(finished_);
  return out;
}

bool SvgWorker::waitIdle(int timeoutMs) {
  std::unique_lock lock(mutex_);
  return progress_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                            [&] { return queue_.empty() && !running_; });
}

void SvgWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    running_ = std::move(queue_.front());
    queue_.pop_front();
    // Copied because running_ must stay set while the lock is released: pending() and claim() read
    // it to recognise the job in progress.
    const PictureJob job = *running_;
    lock.unlock();
    PictureResult result{job, nullptr, {}};
    result.surface = rasterisePicture(artDir_, job.picture, job.width, job.height, result.error);
    lock.lock();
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
