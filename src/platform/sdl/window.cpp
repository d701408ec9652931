/*
 * Opens an SDL window with its renderer and painter, turns SDL events into the game's input, and
 * writes frames as PNG files. A frame goes from draw through the painter to the screen, and its
 * list is kept so that screenshot can paint it again. Input goes the other way: events waits and
 * drains the queue, and translate filters each event and maps its point to canvas units. Both
 * share the renderer, whose output size in pixels the pointer mapping reads afresh for each point.
 * renderToPng runs the same painter on a plain surface, without a Window.
 */
#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>

#include "platform/sdl/names.h"

namespace fv::sdl {
namespace {

// Saves a surface as a PNG file.
bool savePng(SDL_Surface* surface, const std::filesystem::path& png, std::string& error) {
  IMG_Init(IMG_INIT_PNG);
  if (IMG_SavePNG(surface, png.string().c_str()) != 0) {
    error = "cannot write PNG " + quoteForLog(png.string()) + ": " + IMG_GetError();
    return false;
  }
  return true;
}

// Asked before a Redraw is added, so that a burst of window events in one batch, such as a resize
// with an expose, costs one redraw.
bool hasRedraw(const std::vector<InputEvent>& events) {
  return std::any_of(events.begin(), events.end(),
                     [](const InputEvent& e) { return e.type == InputEvent::Type::Redraw; });
}

}  // namespace

// Until the Window object exists, each failure has to undo the earlier steps by hand, in reverse
// order. From then on its destructor does so.
std::unique_ptr<Window> Window::open(const WindowConfig& config, Log& log, std::string& error) {
  if (config.width <= 0 || config.height <= 0) {
    error = "window size " + std::to_string(config.width) + " x " + std::to_string(config.height) +
            " is not a positive size";
    return nullptr;
  }
  // Makes Android's back button arrive as the SDLK_AC_BACK key, which translate turns into Back,
  // instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Keeps SDL from making finger events out of the mouse, which would report one click as two
  // pointers.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow("Frostvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        config.width, config.height, flags);
  if (!window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    log.write(std::string("renderer: no accelerated renderer (") + SDL_GetError() +
              "), drawing in software");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<Window> self(new Window(window, renderer));
  self->painter_ = Painter::create(renderer, config, log, error);
  // Dropping self here runs the destructor, which closes the renderer, the window and the video
  // subsystem; error was handed to Painter::create.
  if (!self->painter_) return nullptr;
  int pw = 0;
  int ph = 0;
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  log.write("window: " + std::to_string(pw) + " x " + std::to_string(ph) + " pixels, renderer " +
            self->rendererName());
  return self;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

Window::~Window() {
  // The painter was created on this renderer, so it has to go while the renderer still exists;
  // member order alone would destroy it after this body, too late.
  painter_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::rendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

Letterbox Window::letterbox() const {
  return painter_->letterbox();
}

void Window::draw(const DrawList& list) {
  painter_->paint(list);
  SDL_RenderPresent(renderer_);
  ++framesPresented_;
  last_ = list;
}

void Window::prefetch(const std::vector<PrefetchRequest>& requests, bool nextScreen) {
  painter_->prefetch(requests, nextScreen);
}

bool Window::tick() {
  return painter_->tick();
}

bool Window::takeSharpened() {
  return painter_->takeSharpened();
}

bool Window::waitForPrefetch(int timeoutMs) {
  return painter_->waitForPrefetch(timeoutMs);
}

RenderStats Window::stats() const {
  return painter_->stats();
}

bool Window::screenshot(const std::filesystem::path& png, std::string& error) {
  // What was presented is gone from the back buffer on most backends, so the last frame is
  // drawn again and read before it would be presented.
  painter_->paint(last_);
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) {
    error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
    return false;
  }
  bool ok = false;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                           shot->pitch) != 0) {
    error = std::string("cannot read the screen: ") + SDL_GetError();
  } else {
    ok = savePng(shot, png, error);
  }
  SDL_FreeSurface(shot);
  return ok;
}

std::vector<InputEvent> Window::events(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  // Only the positive timeout reads the deadline; the clamp merely keeps a negative one from lying
  // in the past.
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::vector<InputEvent> out;
  SDL_Event event;
  for (;;) {
    int got = 0;
    if (timeoutMs == 0) {
      got = SDL_PollEvent(&event);
    } else if (timeoutMs < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // The time left shrinks with each ignored event: with a timeout of 100 ms, a key of no
      // interest after 40 ms leaves about 60 for the next wait. Below one whole millisecond it
      // rounds to 0, and a last poll still picks up what is already queued.
      got = left > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(left)) : SDL_PollEvent(&event);
    }
    if (!got) break;
    translate(event, out);
    while (SDL_PollEvent(&event)) translate(event, out);
    // Events that translate to nothing don't end a wait, so the loop goes round again unless the
    // caller only polls.
    if (!out.empty() || timeoutMs == 0) break;
  }
  return out;
}

Vec2 Window::toCanvas(float windowX, float windowY) const {
  int ww = 0;
  int wh = 0;
  int pw = 0;
  int ph = 0;
  // Mouse positions come in window units, which on a high-DPI display differ from the renderer's
  // pixels, so the mapping needs both sizes.
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  return windowToCanvas({windowX, windowY}, ww, wh, pw, ph);
}

// Returns 0 for a finger that is not known to be down. A new finger takes the lowest free id: with
// 1 and 2 down, lifting 1 makes the next finger 1 again, while 2 keeps its id.
int Window::fingerId(std::int64_t finger, bool down) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!down) return 0;
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const auto& entry) { return entry.second == id; })) {
    ++id;
  }
  fingers_.emplace(finger, id);
  return id;
}

void Window::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({Type::Quit});
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      out.push_back({Type::WillEnterBackground});
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      out.push_back({Type::DidEnterForeground});
      break;
    case SDL_KEYDOWN:
      // A held key repeats, but counts as one Back.
      if (!event.key.repeat &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
        out.push_back({Type::Back});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. They are dropped here and below, because the
      // finger events already report them.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        mouseDown_ = true;
        out.push_back(
            {Type::PointerDown, 0,
             toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      }
      break;
    case SDL_MOUSEMOTION:
      // The mouse moves as a pointer only while its left button is held; hovering reports nothing.
      if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        out.push_back(
            {Type::PointerMove, 0,
             toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          mouseDown_) {
        mouseDown_ = false;
        out.push_back(
            {Type::PointerUp, 0,
             toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = event.type == SDL_FINGERDOWN;
      const int id = fingerId(event.tfinger.fingerId, down);
      // Id 0 belongs to the mouse, so a motion or release without a known press must not pass
      // through.
      if (id == 0) break;
      int pw = 0;
      int ph = 0;
      SDL_GetRendererOutputSize(renderer_, &pw, &ph);
      // Finger positions are fractions of the window, so they scale straight to pixels: 0.5 on an
      // output 1080 pixels wide is 540.
      const Vec2 point = pixelToCanvas(
          fitCanvas(pw, ph),
          {event.tfinger.x * static_cast<float>(pw), event.tfinger.y * static_cast<float>(ph)});
      Type type = down ? Type::PointerDown : Type::PointerMove;
      if (event.type == SDL_FINGERUP) {
        type = Type::PointerUp;
        // The id was looked up above, so the release still carries it; erasing frees it for the
        // next finger.
        fingers_.erase(event.tfinger.fingerId);
      }
      out.push_back({type, id, point});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          if (!hasRedraw(out)) out.push_back({Type::Redraw});
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // A device reset loses the textures themselves, whereas a targets reset loses only what was
      // drawn into them, so there a redraw is enough.
      painter_->resetTextures();
      if (!hasRedraw(out)) out.push_back({Type::Redraw});
      break;
    case SDL_RENDER_TARGETS_RESET:
      if (!hasRedraw(out)) out.push_back({Type::Redraw});
      break;
    default:
      break;
  }
}

bool renderToPng(const DrawList& list, const WindowConfig& config, int pixelW, int pixelH,
                 const std::filesystem::path& png, Log& log, std::string& error) {
  if (pixelW <= 0 || pixelH <= 0) {
    error = "picture size " + std::to_string(pixelW) + " x " + std::to_string(pixelH) +
            " is not a positive size";
    return false;
  }
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, pixelW, pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    error = std::string("cannot make a surface to draw on: ") + SDL_GetError();
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) {
    error = std::string("cannot create the software renderer: ") + SDL_GetError();
    SDL_FreeSurface(target);
    return false;
  }
  bool ok = false;
  // The painter lives only inside this block, and is therefore gone before its renderer is
  // destroyed below.
  if (auto painter = Painter::create(renderer, config, log, error)) {
    painter->paint(list);
    // SDL may batch drawing commands; the flush carries them out, so that the surface holds the
    // finished picture before it is saved.
    SDL_RenderFlush(renderer);
    ok = savePng(target, png, error);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return ok;
}

void shutdownSdl() {
  SDL_Quit();
  SDL_TLSCleanup();
}

}  // namespace fv::sdl
