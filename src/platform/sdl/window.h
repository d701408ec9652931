#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/geometry.h"
#include "engine/log.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/painter.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace fv::sdl {

// One thing the player or the system did, with points already in canvas units.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,
    Quit,
    WillEnterBackground,
    DidEnterForeground,
    Redraw
  };
  Type type = Type::Redraw;
  // The pointer: 0 for the mouse, 1 and up for fingers in the order they went down.
  int id = 0;
  Vec2 point{};
};

// The game's window: a portrait, resizable, high-DPI window whose renderer draws the canvas
// letterboxed into it, and the source of the player's input.
class Window {
 public:
  // Opens the window; null with `error` naming what failed (video, window, renderer, font, art).
  static std::unique_ptr<Window> open(const WindowConfig& config, Log& log, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Draws one frame and presents it.
  void draw(const DrawList& list);
  std::uint64_t framesPresented() const { return framesPresented_; }
  // Waits up to timeoutMs for input (0 polls, negative waits for good) and returns it
  // translated. The wait ends early once anything the game cares about arrived.
  std::vector<InputEvent> events(int timeoutMs);

  // Rasterises these pictures on the worker thread, ahead of need.
  void prefetch(const std::vector<PrefetchRequest>& requests, bool nextScreen = false);
  // Turns at most one picture rasterised ahead into a texture; whether more work waits. Called
  // once per turn of the loop, drawn or not.
  bool tick();
  // Whether a stand-in on screen got its sharp picture since the last call (draw again).
  bool takeSharpened();
  // Waits until the prefetched pictures are all in the cache; false on timeout.
  bool waitForPrefetch(int timeoutMs);
  RenderStats stats() const;

  // Saves what is on screen (the last frame drawn) as a PNG.
  bool screenshot(const std::filesystem::path& png, std::string& error);
  // The canvas placement in the window's drawable, in pixels.
  Letterbox letterbox() const;
  // The render backend in use ("opengl", "software", ...).
  std::string rendererName() const;

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer);
  // Appends the game's reading of one SDL event, if it has one.
  void translate(const SDL_Event& event, std::vector<InputEvent>& out);
  // Maps a point in window coordinates to the canvas.
  Vec2 toCanvas(float windowX, float windowY) const;
  // The pointer id of a finger: the same for as long as it stays down.
  int fingerId(std::int64_t finger, bool down);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<Painter> painter_;
  DrawList last_;
  std::uint64_t framesPresented_ = 0;
  bool mouseDown_ = false;
  std::map<std::int64_t, int> fingers_;
};

// Draws a list with SDL's software renderer onto a pixelW x pixelH surface and saves it as a
// PNG, with the same drawing code as the window. Needs no window and no video device.
bool renderToPng(const DrawList& list, const WindowConfig& config, int pixelW, int pixelH,
                 const std::filesystem::path& png, Log& log, std::string& error);

// Shuts SDL down at the very end of the program, including what it keeps for the calling
// thread (its error text), so that a leak checker finds nothing left behind.
void shutdownSdl();

}  // namespace fv::sdl
