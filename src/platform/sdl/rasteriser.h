#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace fv::sdl {

// The one pixel format of every surface that becomes a texture (pictures, stand-ins and text):
// RGBA bytes in memory, as the SVG reader writes them. The software GL driver compiles a
// program for each texture format it draws, so a second format would cost a second set of
// programs and their memory, and the first draw of each.
inline constexpr std::uint32_t kTextureFormat = 0x16762004u;  // SDL_PIXELFORMAT_ABGR8888

// Rasterises the SVG picture `name` below `artDir` to fit width x height pixels (the reader
// keeps the picture's aspect). Returns a surface in kTextureFormat the caller frees, or null
// with `error` naming the picture and the reason.
SDL_Surface* rasterisePicture(const std::filesystem::path& artDir, const std::string& name,
                              int width, int height, std::string& error);

class PictureDiskCache;

// One picture at one pixel size.
struct PictureJob {
  std::string picture;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureJob&, const PictureJob&) = default;
};

// A finished job: a surface the receiver frees, or null and the reason.
struct PictureResult {
  PictureJob job;
  SDL_Surface* surface = nullptr;
  std::string error;
  // Rasterised from the SVG, not read from the disk cache.
  bool rasterised = false;
};

// A picture from the disk cache when it holds it (when `disk` is not null), otherwise
// rasterised, and then `rasterised` (if given) is set.
SDL_Surface* loadPicture(const std::filesystem::path& artDir, PictureDiskCache* disk,
                         const PictureJob& job, std::string& error, bool* rasterised = nullptr);

// Rasterises pictures ahead of need, in the order asked, on a thread of its own. Only surfaces
// cross threads; the main thread turns them into textures. At most one finished picture waits
// to be taken, so that surfaces never pile up in memory while the main thread is busy, and the
// next picture starts only once the main thread says the last one taken is a texture and its
// surface gone (handedOver), so that the picture being made never sits beside it.
//
// Without a thread (where the host has none), nothing runs until step() is called.
class SvgWorker {
 public:
  SvgWorker(std::filesystem::path artDir, bool threaded = true, PictureDiskCache* disk = nullptr);
  ~SvgWorker();
  SvgWorker(const SvgWorker&) = delete;
  SvgWorker& operator=(const SvgWorker&) = delete;

  // Replaces the jobs that have not started with these, in order.
  void request(std::vector<PictureJob> jobs);
  // Whether the job is queued, running or finished and not yet taken.
  bool pending(const PictureJob& job) const;
  // For a picture needed now: a queued job is dropped (nullopt, the caller rasterises it), a
  // running one is waited for, a finished one is taken.
  std::optional<PictureResult> claim(const PictureJob& job);
  // The job's result if it is finished and not yet taken; never waits.
  std::optional<PictureResult> takeIfFinished(const PictureJob& job);
  // Pictures needed now: these jobs go to the front of the queue in this order (added when not
  // queued), except those running or finished already.
  void hurry(const std::vector<PictureJob>& jobs);
  // Takes a surface rasterised elsewhere to put into the disk cache (and free) before the next
  // job; frees it at once when there is no disk cache.
  void keep(const PictureJob& job, SDL_Surface* surface);
  // The oldest finished result, if there is one.
  std::optional<PictureResult> takeFinished();
  // The surface of the result last taken (by takeFinished, takeIfFinished or claim) is a
  // texture or freed: the next picture may start.
  void handedOver();
  // Whether anything is queued, running or finished and not yet taken.
  bool busy() const;
  // Waits until a result is finished or nothing is queued or running; false if timeoutMs
  // passed first.
  bool waitForResult(int timeoutMs);
  // Without a thread: rasterises the next queued job on the calling thread, if there is one and
  // no finished result waits.
  void step();
  bool threaded() const { return threaded_; }

 private:
  void run();
  // Whether the worker may start the next job.
  bool canStart() const;
  // Takes the job's finished result, if there is one; the next job waits for handedOver().
  // Called with the lock held.
  std::optional<PictureResult> take(const PictureJob& job);
  // Writes the surfaces waiting for the disk cache; called and returns with the lock held.
  void keepWaiting(std::unique_lock<std::mutex>& lock);

  const std::filesystem::path artDir_;
  const bool threaded_;
  PictureDiskCache* disk_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable progress_;
  std::deque<PictureJob> queue_;
  std::deque<PictureResult> toKeep_;
  std::optional<PictureJob> running_;
  std::vector<PictureResult> finished_;
  // A result was taken and its surface is not handed over yet.
  bool handing_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace fv::sdl
