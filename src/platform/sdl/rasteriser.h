#pragma once

#include <condition_variable>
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

// Rasterises the SVG picture `name` below `artDir` to fit width x height pixels (the reader
// keeps the picture's aspect). Returns an RGBA surface the caller frees, or null with `error`
// naming the picture and the reason.
SDL_Surface* rasterisePicture(const std::filesystem::path& artDir, const std::string& name,
                              int width, int height, std::string& error);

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
};

// A worker thread that rasterises pictures ahead of need. Only surfaces cross threads; the
// main thread turns them into textures.
class SvgWorker {
 public:
  explicit SvgWorker(std::filesystem::path artDir);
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
  // Every finished result, oldest first.
  std::vector<PictureResult> takeFinished();
  // Waits until nothing is queued or running; false if timeoutMs passed first.
  bool waitIdle(int timeoutMs);

 private:
  void run();

  const std::filesystem::path artDir_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable progress_;
  std::deque<PictureJob> queue_;
  std::optional<PictureJob> running_;
  std::vector<PictureResult> finished_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace fv::sdl
