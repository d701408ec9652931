#pragma once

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
  std::size_t textureBudgetBytes = 256u << 20;
  bool hidden = false;
  int width = 450;
  int height = 800;
};

// A picture the next frames are likely to need, at its size on the canvas.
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
  std::size_t cacheBytes = 0;
};

// The night blue painted in the letterbox bars.
inline constexpr std::uint8_t kBarRed = 0x1d;
inline constexpr std::uint8_t kBarGreen = 0x2b;
inline constexpr std::uint8_t kBarBlue = 0x53;

// Draws draw lists onto an SDL renderer's target: the window's and the off-screen one share
// this code. It owns the texture cache, the fonts and the picture worker; main thread only.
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
  // Queues pictures for the worker at their pixel size on the current target, replacing the
  // requests it has not started yet.
  void prefetch(const std::vector<PrefetchRequest>& requests);
  // Waits until the worker has finished every request, then takes its pictures into the cache.
  // False if timeoutMs passed first.
  bool waitForPrefetch(int timeoutMs);
  // Drops every texture (they are lost with the render device); they are made again on use.
  void resetTextures();

  RenderStats stats() const;
  // The canvas placement on the renderer's current output.
  Letterbox letterbox() const;

 private:
  Painter(SDL_Renderer* renderer, const WindowConfig& config, Log& log);

  // Turns the worker's finished surfaces into cached textures.
  void collectFinished();
  // The pixel size a picture of this canvas size is rasterised at, limited to what a texture
  // can hold.
  void pictureSize(Vec2 canvasSize, float scale, int& w, int& h) const;
  // Makes a texture from a surface (which it frees) and caches it; null and `error` on failure.
  const CachedTexture* adopt(TextureKey key, SDL_Surface* surface, std::string& error);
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
  std::map<int, TTF_Font*> fonts_;
  std::set<std::string> failedPictures_;
  std::set<std::string> failedTexts_;
  RenderStats stats_;
  std::unique_ptr<SvgWorker> worker_;
};

}  // namespace fv::sdl
