#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/picture_disk_cache.h"
#include "platform/sdl/rasteriser.h"
#include "platform/sdl/texture_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace fv::sdl {

// What a window (or an off-screen render) needs to draw the game.
struct WindowConfig {
  std::filesystem::path artDir;
  std::filesystem::path fontPath;
  // The textures kept, in bytes; 0: `budgetScreens` screens' worth of the target's pixels, but
  // no less than `minimumBudgetBytes`, so that a small screen still keeps its neighbours. Six
  // screens hold the current view and most views one move away at phone size; fewer leave most
  // first visits waiting for their pictures (the figures are in BENCHMARKS.md).
  std::size_t textureBudgetBytes = 0;
  float budgetScreens = 6.0f;
  std::size_t minimumBudgetBytes = 8u << 20;
  // Rasterised pictures kept between runs (empty: none), within this many bytes.
  std::filesystem::path pictureCacheDir;
  std::size_t pictureCacheBytes = 64u << 20;
  // A picture a frame needs that is not ready, of at least `standInMinPixels` pixels, is first
  // drawn from a quick rasterisation at 1/`standInDivisor` of its size each way, scaled up,
  // and replaced by the sharp one as soon as the worker has it (see tick and takeSharpened).
  // 1: the frame waits for the sharp picture, as screenshots and tests need.
  int standInDivisor = 1;
  int standInMinPixels = 1 << 16;
  // A stand-in is divided further where it would have more pixels than this, so that it costs
  // a frame about the same on a large screen as on a small one.
  int standInMaxPixels = 1 << 18;
  // Once the pictures a frame rasterised while it waited have taken this long, every other
  // picture it needs that is not ready shows from a stand-in too, whatever its size (only where
  // stand-ins are on), so that a view of many small new pictures does not hold its frame.
  double frameRasterBudgetMs = 8.0;
  // Whether pictures are rasterised ahead on a thread; without one, tick() rasterises them.
  bool workerThread = true;
  bool hidden = false;
  int width = 450;
  int height = 800;
};

// A picture the next frames are likely to need, at its size on the canvas. A list of them is
// in priority order, likeliest first.
struct PrefetchRequest {
  std::string picture;
  Vec2 canvasSize;
};

// How the picture and text textures have been coming: rasterised while a frame waited,
// rasterised ahead by the worker, found in the cache, and evicted for the budget.
struct RenderStats {
  std::uint64_t rasterisedSync = 0;
  std::uint64_t rasterisedAhead = 0;
  std::uint64_t cacheHits = 0;
  std::uint64_t evictions = 0;
  // Stand-ins drawn in place of pictures not ready, and how many of them the sharp picture has
  // replaced since.
  std::uint64_t standIns = 0;
  std::uint64_t sharpened = 0;
  // Stand-ins still waiting for their sharp picture.
  std::size_t standInsWaiting = 0;
  std::size_t cacheBytes = 0;
  std::size_t budgetBytes = 0;
};

// The night blue painted in the letterbox bars.
inline constexpr std::uint8_t kBarRed = 0x1d;
inline constexpr std::uint8_t kBarGreen = 0x2b;
inline constexpr std::uint8_t kBarBlue = 0x53;

// Draws draw lists onto an SDL renderer's target: the window's and the off-screen one share
// this code. It owns the texture cache, the fonts and the picture worker; main thread only.
//
// A host calls paint() for each frame and tick() once per turn of its loop, drawn or not: a
// tick turns at most one picture rasterised ahead into a texture, so that uploads never pile
// up in one frame.
class Painter {
 public:
  // Fails, with `error` naming the cause, when the font or the art folder cannot be used.
  static std::unique_ptr<Painter> create(SDL_Renderer* renderer, const WindowConfig& config,
                                         Log& log, std::string& error);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the target to the bar colour and draws the list into the letterboxed canvas, clipped
  // to it. Does not present.
  void paint(const DrawList& list);
  // The pictures the next frames are likely to need, likeliest first, at their pixel size on the
  // current target: as many as the budget holds beside what the last frame drew are queued for
  // the worker, replacing the requests it has not started yet, and kept before less likely ones.
  // With `nextScreen` the pictures are those of a screen that will replace the current one (the
  // next scene): the whole budget is theirs, beside what the current screen holds, until the
  // next prefetch.
  void prefetch(const std::vector<PrefetchRequest>& requests, bool nextScreen = false);
  // Turns at most one finished picture into a texture (and, without a worker thread,
  // rasterises at most one). Returns whether prefetching still has work to do.
  bool tick();
  // Whether a stand-in the last frame drew has been replaced by its sharp picture since the
  // last call, so that the screen should be drawn again.
  bool takeSharpened();
  // Ticks until the worker has finished every request and its pictures are in the cache
  // (tools and tests). False if timeoutMs passed first.
  bool waitForPrefetch(int timeoutMs);
  // Drops every texture (they are lost with the render device); they are made again on use.
  void resetTextures();

  RenderStats stats() const;
  // The canvas placement on the renderer's current output.
  Letterbox letterbox() const;

 private:
  Painter(SDL_Renderer* renderer, const WindowConfig& config, Log& log);

  // Follows the target's size with the budget, when the budget is the screen's.
  void fitBudget();
  // The pixel size a picture of this canvas size is rasterised at, limited to what a texture
  // can hold.
  void pictureSize(Vec2 canvasSize, float scale, int& w, int& h) const;
  // How a texture joins the cache: in use by the frame; made ahead (only if the cache has room
  // for it, and not in use yet); a stand-in in use by the frame; or the sharp picture in place
  // of its stand-in.
  enum class Adopt { Now, Ahead, StandIn, Sharpen };
  // Makes a texture from a surface (which it frees) and caches it; null and `error` on failure.
  // With `keepOnDisk`, the surface goes to the worker for the disk cache instead of being freed.
  const CachedTexture* adopt(TextureKey key, SDL_Surface* surface, std::string& error,
                             Adopt how = Adopt::Now, const PictureJob* keepOnDisk = nullptr);
  // Whether a picture of this pixel size not ready yet gets a stand-in.
  bool wantsStandIn(int w, int h) const;
  // Whether this frame has rasterised for as long as it may (frameRasterBudgetMs).
  bool frameRasterSpent() const;
  // Rasterises the stand-in for a picture and asks the worker for the sharp one first.
  const CachedTexture* standIn(TextureKey key, const PictureJob& job);
  // Asks the worker for the sharp picture of a stand-in before anything else.
  void sharpenSoon(const PictureJob& job);
  const CachedTexture* pictureTexture(const std::string& picture, int w, int h);
  const CachedTexture* textTexture(const DrawItem& item, int fontPx, int wrapPx);
  TTF_Font* font(int pixelSize);
  // Logs a picture or text that cannot be drawn, once per name, and remembers not to try again.
  void fail(std::set<std::string>& failed, const std::string& name, const std::string& why);

  void drawPicture(const DrawItem& item, const Letterbox& box);
  void drawFill(const DrawItem& item, const Letterbox& box);
  void drawText(const DrawItem& item, const Letterbox& box);

  SDL_Renderer* renderer_;
  WindowConfig config_;
  Log& log_;
  int maxTexture_ = 4096;
  TextureCache cache_;
  // The game's face, at the pixel size last asked for.
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  std::set<std::string> failedPictures_;
  std::set<std::string> failedTexts_;
  RenderStats stats_;
  std::unique_ptr<PictureDiskCache> disk_;
  std::unique_ptr<SvgWorker> worker_;
  std::uint64_t evictionsTrimmed_ = 0;
  // The pictures drawn from stand-ins whose sharp pictures are still to come, oldest first.
  std::vector<PictureJob> sharpening_;
  bool sharpenedOnScreen_ = false;
  // Whether the frame being drawn asked for sharp pictures (sent to the worker after it).
  bool hurrying_ = false;
  // Time this frame spent rasterising pictures while it waited.
  std::chrono::steady_clock::duration frameRaster_{};
  // What the budget grows by while the next screen is prefetched beside the current one.
  std::size_t allowance_ = 0;
};

}  // namespace fv::sdl
