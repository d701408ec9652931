#include "platform/sdl/painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <system_error>

#include "platform/sdl/heap.h"
#include "platform/sdl/names.h"
#include "platform/sdl/text_layout.h"

namespace fv::sdl {
namespace {

// The pixel size the font is first opened at, to find out early that it cannot be used.
constexpr int kProbeFontSize = 28;

// A colour channel from 0 .. 1 to a byte.
std::uint8_t channel(float value) {
  // Values outside the range are clamped before the cast, which could not hold them, and the rest
  // are rounded: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A game colour as SDL's bytes.
SDL_Color toSdl(const Color& c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// A length in pixels to whole pixels, for texture sizes and font sizes.
int roundPixels(float value) {
  return static_cast<int>(std::lround(value));
}

// An offset in screen pixels (y down) turned counter-clockwise on screen by `degrees`.
SDL_FPoint turned(float x, float y, float degrees) {
  if (degrees == 0) return {x, y};
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  // With y pointing down, the signs differ from the textbook rotation: (10, 0) turned by 90
  // degrees becomes (0, -10), which is straight up on screen.
  return {x * c + y * s, -x * s + y * c};
}

// The font renderer's alignment for a label's.
int ttfAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// Whether every pixel of a 32-bit surface with an alpha channel is fully opaque.
bool isOpaque(const SDL_Surface* surface) {
  const Uint32 mask = surface->format->Amask;
  // A surface that cannot be read simply here counts as not opaque. That answer costs only
  // blending, while a wrong "opaque" would paint see-through pixels as solid.
  if (mask == 0 || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & mask) != mask) return false;
    }
  }
  return true;
}

// Draws a texture of w x h pixels centred on (cx, cy), turned and mirrored as asked. Unturned
// textures land on whole pixels so that they stay crisp.
void copy(SDL_Renderer* renderer, const CachedTexture& tex, const Color& tint, float cx, float cy,
          float w, float h, float rotation, SDL_RendererFlip flip) {
  const SDL_Color c = toSdl(tint);
  SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex.texture, c.a);
  // Blending is skipped only for an opaque texture with a full-alpha tint that is not turned,
  // where plain copying gives the same picture for less work.
  const bool blend = !tex.opaque || c.a != 255 || rotation != 0;
  SDL_SetTextureBlendMode(tex.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
  if (rotation == 0) {
    // Only the corner is rounded, not the size: a width of 31 centred on 100 starts at 84.5 and is
    // moved to 85.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  // SDL turns clockwise for a positive angle while the game's angles run counter-clockwise, hence
  // the minus.
  SDL_RenderCopyExF(renderer, tex.texture, nullptr, &dst, -rotation, nullptr, flip);
}

}  // namespace

std::unique_ptr<Painter> Painter::create(SDL_Renderer* renderer, const WindowConfig& config,
                                         Log& log, std::string& error) {
  if (!renderer) {
    error = "no renderer to draw with";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(config.artDir, ec)) {
    error = "art folder " + quoteForLog(config.artDir.string()) + " is not a folder";
    return nullptr;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start the font renderer: ") + TTF_GetError();
    return nullptr;
  }
  // From here the Painter's destructor answers for TTF_Quit, so the failure below needs no
  // clean-up of its own. Anything that returns between TTF_Init and this line would have to call
  // TTF_Quit itself.
  std::unique_ptr<Painter> painter(new Painter(renderer, config, log));
  if (!painter->font(kProbeFontSize)) {
    error = "cannot open font " + quoteForLog(config.fontPath.string()) + ": " + TTF_GetError();
    return nullptr;
  }
  return painter;
}

Painter::Painter(SDL_Renderer* renderer, const WindowConfig& config, Log& log)
    : renderer_(renderer),
      config_(config),
      log_(log),
      cache_(config.textureBudgetBytes),
      disk_(config.pictureCacheDir.empty()
                ? nullptr
                : std::make_unique<PictureDiskCache>(config.pictureCacheDir,
                                                     config.pictureCacheBytes)),
      worker_(std::make_unique<SvgWorker>(config.artDir, config.workerThread, disk_.get())) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // A limit reported as 0 means unknown and is taken as 4096, which is also the most used: 16384
    // gives 4096, and 2048 stays 2048.
    const int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : 4096,
                               info.max_texture_height > 0 ? info.max_texture_height : 4096);
    maxTexture_ = std::min(limit, 4096);
  }
  fitBudget();
}

Painter::~Painter() {
  // The worker holds a bare pointer to the disk cache, so it ends first, while that cache still
  // exists. The font must be closed before TTF_Quit.
  worker_.reset();
  cache_.clear();
  if (font_) TTF_CloseFont(font_);
  TTF_Quit();
}

Letterbox Painter::letterbox() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return fitCanvas(w, h);
}

RenderStats Painter::stats() const {
  RenderStats s = stats_;
  s.standInsWaiting = sharpening_.size();
  s.evictions = cache_.evictions();
  s.cacheBytes = cache_.bytes();
  s.budgetBytes = cache_.budget();
  return s;
}

void Painter::fitBudget() {
  std::size_t budget = config_.textureBudgetBytes;
  // A budget set in the config is taken as it is, without the minimum. Otherwise it follows the
  // output size at 4 bytes a pixel: 1080 x 1920 is 8,294,400 bytes, and with budgetScreens at 3
  // the budget is 24,883,200. The allowance from prefetch() is added in both cases.
  if (budget == 0) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const double screen =
        static_cast<double>(std::max(w, 1)) * static_cast<double>(std::max(h, 1)) * 4;
    budget = std::max(static_cast<std::size_t>(screen * std::max(config_.budgetScreens, 1.0f)),
                      config_.minimumBudgetBytes);
  }
  budget += allowance_;
  if (budget != cache_.budget()) cache_.setBudget(budget);
}

void Painter::resetTextures() {
  cache_.clear();
}

void Painter::pictureSize(Vec2 canvasSize, float scale, int& w, int& h) const {
  float pw = std::abs(canvasSize.x) * scale;
  float ph = std::abs(canvasSize.y) * scale;
  const float longest = std::max(pw, ph);
  // Both sides shrink by the same factor, so the shape is kept: with a limit of 4096, 6000 x 1500
  // becomes 4096 x 1024. Prefetching and drawing both size pictures here, because their cache keys
  // match only if the whole-pixel sizes are equal.
  if (longest > static_cast<float>(maxTexture_)) {
    pw *= static_cast<float>(maxTexture_) / longest;
    ph *= static_cast<float>(maxTexture_) / longest;
  }
  w = roundPixels(pw);
  h = roundPixels(ph);
}

void Painter::prefetch(const std::vector<PrefetchRequest>& requests, bool nextScreen) {
  // Ahead of a screen change the budget grows by what the present screen uses, so that the next
  // screen's pictures fit beside it. The next call without nextScreen takes this back.
  allowance_ = nextScreen ? cache_.bytesInUse() : 0;
  fitBudget();
  const float scale = letterbox().scale;
  std::vector<TextureKey> wanted;
  std::vector<PictureJob> jobs;
  // The sharp pictures of the stand-ins on screen come before anything ahead.
  std::erase_if(sharpening_, [&](const PictureJob& job) {
    const CachedTexture* held =
        cache_.peek({TextureKey::Kind::Picture, job.picture, job.width, job.height, 0});
    return !held || !held->standIn;
  });
  for (const PictureJob& job : sharpening_) {
    wanted.push_back({TextureKey::Kind::Picture, job.picture, job.width, job.height, 0});
    jobs.push_back(job);
  }
  // What the last frame drew stays; the likeliest pictures fill the rest of the budget.
  std::size_t planned = cache_.bytesInUse();
  for (const auto& request : requests) {
    PictureJob job{request.picture, 0, 0};
    pictureSize(request.canvasSize, scale, job.width, job.height);
    if (job.width < 1 || job.height < 1 || failedPictures_.count(job.picture)) continue;
    TextureKey key{TextureKey::Kind::Picture, job.picture, job.width, job.height, 0};
    if (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) continue;
    const CachedTexture* held = cache_.peek(key);
    const bool cached = held && !held->standIn;
    // Textures in use are already in the starting sum, so only others add to it, cached or not.
    // The first picture that does not fit ends the loop, even if a smaller one follows: with 10 MB
    // of budget and 6 MB in use, requests of 3, 2 and 1 MB keep only the first.
    if (!cache_.inUse(key)) {
      const std::size_t bytes = static_cast<std::size_t>(job.width) * job.height * 4;
      if (planned + bytes > cache_.budget()) break;
      planned += bytes;
    }
    wanted.push_back(std::move(key));
    if (!cached) jobs.push_back(std::move(job));
  }
  // The wanted list also names pictures that are already cached, while the jobs hold only those
  // still to be made sharp.
  cache_.setWanted(wanted);
  worker_->request(std::move(jobs));
}

bool Painter::tick() {
  // Without a thread the worker advances only through this call, so its work is done on the
  // caller's time. Each tick takes at most one finished result, which bounds the texture uploads
  // per call.
  if (!worker_->threaded()) worker_->step();
  if (auto result = worker_->takeFinished()) {
    std::erase(sharpening_, result->job);
    if (!result->surface) {
      fail(failedPictures_, result->job.picture, result->error);
    } else {
      TextureKey key{TextureKey::Kind::Picture, result->job.picture, result->job.width,
                     result->job.height, 0};
      std::string error;
      const CachedTexture* held = cache_.peek(key);
      if (held && held->standIn) {
        // A frame needed this picture, so the next start finds it on disk.
        const bool onScreen = cache_.inUse(key);
        const PictureJob job = result->job;
        if (adopt(std::move(key), result->surface, error, Adopt::Sharpen,
                  result->rasterised ? &job : nullptr)) {
          ++stats_.sharpened;
          sharpenedOnScreen_ = sharpenedOnScreen_ || onScreen;
        } else if (!error.empty()) {
          fail(failedPictures_, job.picture, error);
        }
      } else if (held) {
        // A sharp texture got there first, and the unused surface still belongs to this function.
        SDL_FreeSurface(result->surface);
      } else if (adopt(std::move(key), result->surface, error, Adopt::Ahead)) {
        ++stats_.rasterisedAhead;
      } else if (!error.empty()) {
        fail(failedPictures_, result->job.picture, error);
      }
    }
    // Called on every path once the surface has been adopted, freed or found missing, and before
    // busy() is read, so that the answer already reflects the hand-over.
    worker_->handedOver();
  }
  const bool busy = worker_->busy();
  // Once the worker rests, what eviction freed goes back to the system.
  if (!busy && cache_.evictions() != evictionsTrimmed_) {
    evictionsTrimmed_ = cache_.evictions();
    returnFreedMemory();
  }
  return busy;
}

bool Painter::takeSharpened() {
  // Reading clears the flag, so each sharpening of a picture in use is reported to the caller
  // once.
  const bool sharpened = sharpenedOnScreen_;
  sharpenedOnScreen_ = false;
  return sharpened;
}

bool Painter::waitForPrefetch(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (tick()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    // The deadline is checked after a tick, so even a timeout of 0 does one round of work. False
    // means that work was left when time ran out.
    if (left <= 0) return false;
    if (worker_->threaded()) worker_->waitForResult(static_cast<int>(left));
  }
  return true;
}

// Takes over the surface on every path: it is freed here or handed to the worker for writing to
// disk, and callers must not touch it afterwards. The returned texture belongs to the cache.
const CachedTexture* Painter::adopt(TextureKey key, SDL_Surface* surface, std::string& error,
                                    Adopt how, const PictureJob* keepOnDisk) {
  const int w = surface->w;
  const int h = surface->h;
  // Null with an empty error means there was no room, which is not a failure: tick() then leaves
  // the picture out of failedPictures_, so a frame can still ask for it.
  if (how == Adopt::Ahead && !cache_.hasRoomAhead(key, static_cast<std::size_t>(w) * h * 4)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // Room is made first, so that the new texture never joins the evicted ones over the budget,
  // and what the evicted ones freed goes back to the system before the new one is made: freed
  // blocks the C library keeps would otherwise count twice until the worker rests.
  cache_.makeRoom(key, static_cast<std::size_t>(w) * h * 4, how == Adopt::Ahead);
  if (cache_.evictions() != evictionsTrimmed_) {
    evictionsTrimmed_ = cache_.evictions();
    returnFreedMemory();
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  // Read now, because the surface is handed on or freed just below.
  const bool opaque = isOpaque(surface);
  if (keepOnDisk && texture) {
    worker_->keep(*keepOnDisk, surface);
  } else {
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    error = quoteForLog(key.name) + " cannot become a texture: " + SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  switch (how) {
    case Adopt::Ahead:
      return cache_.insertAhead(std::move(key), texture, w, h, opaque);
    case Adopt::StandIn:
      return cache_.insert(std::move(key), texture, w, h, opaque, true);
    case Adopt::Sharpen:
      return cache_.replace(std::move(key), texture, w, h, opaque);
    case Adopt::Now:
      break;
  }
  return cache_.insert(std::move(key), texture, w, h, opaque);
}

namespace {

// Adds the time from its making to its end to the frame's rasterising time.
class FrameRasterClock {
 public:
  explicit FrameRasterClock(std::chrono::steady_clock::duration& total)
      : total_(total), started_(std::chrono::steady_clock::now()) {}
  // Adding in the destructor counts the time on every way out of a scope, so the clock's scope
  // should hold just the loading or rasterising it measures.
  ~FrameRasterClock() { total_ += std::chrono::steady_clock::now() - started_; }
  FrameRasterClock(const FrameRasterClock&) = delete;
  FrameRasterClock& operator=(const FrameRasterClock&) = delete;

 private:
  std::chrono::steady_clock::duration& total_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace

bool Painter::wantsStandIn(int w, int h) const {
  return config_.standInDivisor > 1 &&
         (static_cast<long long>(w) * h >= static_cast<long long>(config_.standInMinPixels) ||
          frameRasterSpent());
}

bool Painter::frameRasterSpent() const {
  // The comparison includes equality, so a budget of 0 counts as spent before the frame's first
  // picture.
  return std::chrono::duration<double, std::milli>(frameRaster_).count() >=
         config_.frameRasterBudgetMs;
}

void Painter::sharpenSoon(const PictureJob& job) {
  if (std::find(sharpening_.begin(), sharpening_.end(), job) == sharpening_.end())
    sharpening_.push_back(job);
  hurrying_ = true;
}

const CachedTexture* Painter::standIn(TextureKey key, const PictureJob& job) {
  int divisor = config_.standInDivisor;
  while (static_cast<long long>(job.width / divisor) * (job.height / divisor) >
         static_cast<long long>(std::max(1, config_.standInMaxPixels)))
    ++divisor;
  const int w = std::max(1, job.width / divisor);
  const int h = std::max(1, job.height / divisor);
  std::string error;
  SDL_Surface* surface = nullptr;
  {
    const FrameRasterClock clock(frameRaster_);
    surface = rasterisePicture(config_.artDir, job.picture, w, h, error);
  }
  if (!surface) {
    fail(failedPictures_, job.picture, error);
    return nullptr;
  }
  const CachedTexture* tex = adopt(std::move(key), surface, error, Adopt::StandIn);
  if (!tex) {
    fail(failedPictures_, job.picture, error);
    return nullptr;
  }
  ++stats_.standIns;
  sharpenSoon(job);
  return tex;
}

void Painter::fail(std::set<std::string>& failed, const std::string& name, const std::string& why) {
  // Names are kept without a size, so one failure stops new attempts at every size, and the log
  // gets a single line however many frames ask.
  if (failed.insert(name).second) log_.write(why);
}

TTF_Font* Painter::font(int pixelSize) {
  // One face serves every size: each open face holds its own copy of the font's tables.
  if (!font_) {
    font_ = TTF_OpenFont(config_.fontPath.string().c_str(), pixelSize);
    fontSize_ = pixelSize;
    return font_;
  }
  if (pixelSize != fontSize_) {
    // This changes the one shared face, so a pointer from an earlier call now renders at the new
    // size too. Ask for the font right before using it.
    if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
    fontSize_ = pixelSize;
  }
  return font_;
}

const CachedTexture* Painter::pictureTexture(const std::string& picture, int w, int h) {
  TextureKey key{TextureKey::Kind::Picture, picture, w, h, 0};
  // The cache is asked before the failed names, so a texture that is already held still shows
  // after the same picture failed at another size.
  if (const CachedTexture* hit = cache_.find(key)) {
    ++stats_.cacheHits;
    // A stand-in left before its sharp picture came (evicted from the worker's queue by
    // newer requests) asks for it again.
    if (hit->standIn) sharpenSoon({picture, w, h});
    return hit;
  }
  if (failedPictures_.count(picture)) return nullptr;
  const PictureJob job{picture, w, h};
  PictureResult result{job, nullptr, {}};
  bool rasterised = false;
  if (wantsStandIn(w, h)) {
    // The frame never waits for a large picture: finished on the worker, on disk from an
    // earlier start, or else a stand-in now and the sharp picture soon.
    if (auto finished = worker_->takeIfFinished(job)) {
      std::erase(sharpening_, job);
      const CachedTexture* tex =
          finished->surface ? adopt(std::move(key), finished->surface, finished->error) : nullptr;
      worker_->handedOver();
      if (!tex) fail(failedPictures_, picture, finished->error);
      return tex;
    }
    // The name is checked before it is joined to the art folder, as an absolute name or ".." would
    // lead outside it.
    if (disk_ && nameStaysBelowFolder(picture)) {
      const FrameRasterClock clock(frameRaster_);
      result.surface = disk_->load(picture, config_.artDir / picture, w, h);
    }
    // A picture found on disk goes on to the shared end below, where `rasterised` is still false,
    // so it is not written to disk a second time.
    if (!result.surface) return standIn(std::move(key), job);
  } else {
    const FrameRasterClock clock(frameRaster_);
    if (auto claimed = worker_->claim(job)) {
      result = std::move(*claimed);
    } else {
      result.surface = loadPicture(config_.artDir, disk_.get(), job, result.error, &rasterised);
    }
  }
  ++stats_.rasterisedSync;
  // A picture the frame had to wait for is kept on disk (by the worker, after the frame), so
  // that the next start need not wait for it.
  const CachedTexture* tex = result.surface ? adopt(std::move(key), result.surface, result.error,
                                                    Adopt::Now, rasterised ? &job : nullptr)
                                            : nullptr;
  // A result claimed from the worker is a texture now (or nothing): it may start the next one.
  worker_->handedOver();
  if (!tex) fail(failedPictures_, picture, result.error);
  return tex;
}

const CachedTexture* Painter::textTexture(const DrawItem& item, int fontPx, int wrapPx) {
  const int align = ttfAlign(item.align);
  // The key holds everything that shapes the glyph image: text, wrap width, font size and
  // alignment. Colour is left out because it is applied as a tint when copying, so one texture
  // serves a label in any colour.
  TextureKey key{TextureKey::Kind::Text, item.text, wrapPx, fontPx, align};
  if (const CachedTexture* hit = cache_.find(key)) {
    ++stats_.cacheHits;
    return hit;
  }
  if (failedTexts_.count(item.text)) return nullptr;
  TTF_Font* f = font(fontPx);
  if (!f) {
    fail(failedTexts_, item.text,
         "font " + quoteForLog(config_.fontPath.string()) + " cannot be opened at " +
             std::to_string(fontPx) + " px for text " + quoteForLog(item.text) + ": " +
             TTF_GetError());
    return nullptr;
  }
  std::string why;
  SDL_Surface* surface = renderText(f, item.text, wrapPx, item.align, why);
  if (!surface) {
    fail(failedTexts_, item.text, "text " + quoteForLog(item.text) + " cannot be rendered: " + why);
    return nullptr;
  }
  std::string error;
  const CachedTexture* tex = adopt(std::move(key), surface, error);
  if (!tex) fail(failedTexts_, item.text, "text " + error);
  return tex;
}

void Painter::paint(const DrawList& list) {
  fitBudget();
  cache_.beginFrame();
  frameRaster_ = {};
  const Letterbox box = letterbox();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, kBarRed, kBarGreen, kBarBlue, 255);
  SDL_RenderClear(renderer_);
  // An empty target, such as a window without area, has nothing to draw on, and sizes at scale 0
  // would be 0 as well.
  if (box.scale <= 0) return;
  const PixelRect canvas = canvasPixelRect(box);
  const SDL_Rect clip{canvas.x, canvas.y, canvas.w, canvas.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : list) {
    switch (item.kind) {
      case DrawItem::Kind::Picture:
        drawPicture(item, box);
        break;
      case DrawItem::Kind::Fill:
        drawFill(item, box);
        break;
      case DrawItem::Kind::Text:
        drawText(item, box);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The sharp pictures of the frame's stand-ins, in the order it drew them, before anything.
  if (hurrying_) worker_->hurry(sharpening_);
  hurrying_ = false;
}

void Painter::drawPicture(const DrawItem& item, const Letterbox& box) {
  if (item.picture.empty()) return;
  int w = 0;
  int h = 0;
  pictureSize(item.size, box.scale, w, h);
  if (w < 1 || h < 1) return;
  const CachedTexture* tex = pictureTexture(item.picture, w, h);
  if (!tex) return;
  const Vec2 c = canvasToPixel(box, item.centre);
  // A negative size means mirrored. The texture was looked up by absolute size, so a picture and
  // its mirror image share one.
  int flip = SDL_FLIP_NONE;
  if (item.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (item.size.y < 0) flip |= SDL_FLIP_VERTICAL;
  copy(renderer_, *tex, item.color, c.x, c.y, std::abs(item.size.x) * box.scale,
       std::abs(item.size.y) * box.scale, item.rotation, static_cast<SDL_RendererFlip>(flip));
}

void Painter::drawFill(const DrawItem& item, const Letterbox& box) {
  const SDL_Color color = toSdl(item.color);
  if (color.a == 0) return;
  const Vec2 c = canvasToPixel(box, item.centre);
  const float hw = std::abs(item.size.x) * box.scale / 2;
  const float hh = std::abs(item.size.y) * box.scale / 2;
  if (item.rotation == 0) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect rect{c.x - hw, c.y - hh, hw * 2, hh * 2};
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  // The plain rectangle call cannot turn, so the corners are turned about the centre, clockwise
  // from the top left, and filled as two triangles that share the diagonal from corner 0 to corner
  // 2.
  const std::array<SDL_FPoint, 4> corners{
      turned(-hw, -hh, item.rotation), turned(hw, -hh, item.rotation),
      turned(hw, hh, item.rotation), turned(-hw, hh, item.rotation)};
  std::array<SDL_Vertex, 4> vertices{};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    vertices[i].position = {c.x + corners[i].x, c.y + corners[i].y};
    vertices[i].color = color;
  }
  const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void Painter::drawText(const DrawItem& item, const Letterbox& box) {
  if (item.text.empty()) return;
  const int fontPx = roundPixels(item.fontSize * box.scale);
  const float boxW = std::abs(item.size.x) * box.scale;
  const int wrapPx = roundPixels(boxW);
  if (fontPx < 1 || wrapPx < 1) return;
  const CachedTexture* tex = textTexture(item, fontPx, wrapPx);
  if (!tex) return;
  const float tw = static_cast<float>(tex->width);
  const float th = static_cast<float>(tex->height);
  float dx = 0;
  // The texture can be narrower than its box, so its centre moves to the aligned edge: in a box of
  // 200, a text 80 wide shifts by -60 for left and +60 for right.
  if (item.align == TextAlign::Left) dx = -boxW / 2 + tw / 2;
  if (item.align == TextAlign::Right) dx = boxW / 2 - tw / 2;
  // copy() turns the texture about its own centre only, so the shift has to be turned as well to
  // keep a rotated label at the edge of its rotated box.
  const SDL_FPoint offset = turned(dx, 0, item.rotation);
  const Vec2 c = canvasToPixel(box, item.centre);
  copy(renderer_, *tex, item.color, c.x + offset.x, c.y + offset.y, tw, th, item.rotation,
       SDL_FLIP_NONE);
}

}  // namespace fv::sdl
