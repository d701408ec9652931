#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "engine/services.h"
#include "engine/tween.h"

namespace fv {

// Where the game's content lives on disk.
struct ContentPaths {
  std::filesystem::path root;       // the content/ folder
  std::filesystem::path soundsDir;  // the generated clips; content/sounds when empty
  std::filesystem::path scenes() const { return root / "scenes"; }
  std::filesystem::path art() const { return root / "art"; }
  std::filesystem::path clips() const { return root / "clips"; }
  std::filesystem::path sounds() const { return soundsDir.empty() ? root / "sounds" : soundsDir; }
  std::filesystem::path levels() const { return root / "levels"; }
};

// What the engine is given to run a game.
struct EngineServices {
  Log& log;
  Clock& clock;
  KeyStore& store;
  AudioOut& audio;
  Device& device;
  const Registry& registry;
  ContentPaths content;
};

// One finger on the screen, as the touch components read it.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
struct Touch {
  int id = 0;
  Vec2 position{};  // canvas point, origin top left, y down
  TouchPhase phase = TouchPhase::Began;
};

// Our small 2D engine: loads scenes by name, runs their behaviours, routines, tweens and clips
// one frame at a time, dispatches taps to buttons and says what to draw.
class Engine {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Scenes ---
  // Asks for a scene by name; it is loaded after the current handler and frame have ended.
  void requestScene(std::string name);
  // Loads a scene at once (the first scene of a run). Returns false and logs on a content error.
  bool loadSceneNow(const std::string& name);
  // Builds a scene ahead of its request (while a loading bar runs), so that the switch to it
  // only restores and starts it. Returns the scene, to read what it will draw, or null on a
  // content error (the switch then loads it again and reports it). Kept until the switch to it;
  // a switch to any other scene drops it.
  Scene* preloadScene(const std::string& name);
  Scene* scene() const { return scene_.get(); }
  const std::string& sceneName() const;
  // The last content error, one line naming the file, the object and the problem.
  const std::string& lastError() const { return lastError_; }
  // Called once a scene's objects have been built and bound, before its behaviours start, so
  // that the save store can put back the objects it auto-saved.
  void setRestoreHook(std::function<void(Scene&)> hook) { restoreHook_ = std::move(hook); }
  // Called after every frame in which an auto-saved object changed.
  void setAutoSaveHook(std::function<void(Scene&)> hook) { autoSaveHook_ = std::move(hook); }

  // --- Frames ---
  // Runs one frame: time, input, behaviours, routines, tweens, clips, physics, a pending load.
  void frame();
  std::uint64_t frameCount() const { return frames_; }
  // Game time in seconds, constant within a frame.
  double time() const { return time_; }
  float deltaTime() const { return delta_; }
  // True while something moves by itself (a tween, a clip, a running routine, a fade), so the
  // loop must keep running frames; false when the screen is still.
  bool busy() const;
  // The earliest game time at which a routine wakes, or negative.
  double nextWake() const;

  // --- Input ---
  void pointerDown(int id, Vec2 canvasPoint);
  void pointerMove(int id, Vec2 canvasPoint);
  void pointerUp(int id, Vec2 canvasPoint);
  // The touches of the current frame, first finger first.
  const std::vector<Touch>& touches() const { return touches_; }
  // The object a tap at this canvas point lands on (topmost shown image or button), or null.
  GameObject* hitTest(Vec2 canvasPoint) const;
  // The button a tap on this object presses: the first button on it or above it.
  static Button* buttonFor(GameObject* hit);

  // --- Press and hold ---
  // A finger that stays down this long, without straying further than kHoldSlop canvas units,
  // makes a hold; a release before that is an ordinary tap.
  static constexpr double kHoldSeconds = 0.5;
  static constexpr float kHoldSlop = 24.0f;
  // Called once when a touch becomes a hold, with the canvas point where it went down. Returning
  // true takes the touch: its release then presses nothing.
  void setHoldHandler(std::function<bool(Vec2)> handler) { holdHandler_ = std::move(handler); }
  // Draws an outline around each of these objects (while shown) for `seconds` of game time,
  // in place of any outline shown before.
  void showOutlines(std::vector<GameObject*> objects, double seconds);
  bool outlined(const GameObject* object) const;

  // --- Services for behaviours ---
  Log& log() const { return s_.log; }
  KeyStore& store() const { return s_.store; }
  AudioOut& audio() const { return s_.audio; }
  Device& device() const { return s_.device; }
  const Registry& registry() const { return s_.registry; }
  const ContentPaths& content() const { return s_.content; }
  RoutineScheduler& routines() { return *routines_; }
  TweenSystem& tweens() { return tweens_; }
  AnimationPlayer& animations() { return *animations_; }

  // --- Services the app adds for the game's components (the advert SDK, settings) ---
  template <class T>
  void setService(T* service) {
    extras_[std::type_index(typeid(T))] = service;
  }
  // The service of that kind, or null when the app gave none.
  template <class T>
  T* service() const {
    auto it = extras_.find(std::type_index(typeid(T)));
    return it == extras_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- Sound record (what scripts check with `expect sounds`) ---
  void recordSound(const std::string& sourceName) { soundsPlayed_.push_back(sourceName); }
  const std::vector<std::string>& soundsPlayed() const { return soundsPlayed_; }
  void clearSoundsPlayed() { soundsPlayed_.clear(); }

  // --- Drawing ---
  // The scene's drawing for this frame.
  DrawList drawList() const;
  // Something changed since `revision` was taken.
  std::uint64_t revision() const;

  // Screen to world for the main camera: world units, origin at the canvas centre, y up.
  static Vec2 screenToWorld(Vec2 canvasPoint);

 private:
  void switchToPending();
  void startBehaviours();
  void dispatchInput();
  void syncLoops();
  bool activate(const std::string& name);
  // Builds and binds a scene from the content's files, nothing of it started.
  LoadResult build(const std::string& name);
  // Turns a touch held long enough into a hold, and ends outlines whose time is up.
  void advanceHold();
  void addOutline(const GameObject& o, DrawList& out) const;

  EngineServices s_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> preloaded_;
  std::optional<std::string> pending_;
  std::string lastError_;
  std::function<void(Scene&)> restoreHook_;
  std::function<void(Scene&)> autoSaveHook_;

  double time_ = 0;
  float delta_ = 0;
  std::uint64_t frames_ = 0;
  std::unique_ptr<RoutineScheduler> routines_;
  TweenSystem tweens_;
  ClipLibrary clips_;
  std::unique_ptr<AnimationPlayer> animations_;
  std::vector<Behaviour*> unstarted_;

  struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    int id;
    Vec2 point;
  };
  std::vector<PointerEvent> queued_;
  std::vector<Touch> touches_;
  struct Press {
    int id;
    Button* button;
  };
  std::vector<Press> presses_;
  // The first finger down, while it may still become a hold.
  struct Hold {
    int id;
    Vec2 start;
    double began;
  };
  std::optional<Hold> hold_;
  std::function<bool(Vec2)> holdHandler_;
  std::vector<GameObject*> outlined_;
  double outlineUntil_ = -1;

  std::unordered_map<std::type_index, void*> extras_;
  std::vector<std::string> soundsPlayed_;
  // The scene's bodies and looping sources, found once at load (scenes make no objects later).
  std::vector<Body2D*> bodies_;
  std::vector<std::pair<SoundSource*, bool>> loops_;
  std::uint64_t revisionBias_ = 0;
};

// Pixels (canvas units) per world unit of the main camera.
inline constexpr float kPixelsPerUnit = 100.0f;

}  // namespace fv
