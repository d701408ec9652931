#include "app/window_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

#include "ads/ad_screen.h"
#include "ads/house_ad_sdk.h"
#include "app/screenshot.h"
#include "game/navigation.h"
#include "game/views.h"
#include "platform/headless/recording_audio.h"
#include "platform/pref_path.h"
#include "platform/sdl/heap.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/window.h"

namespace fv {

namespace {

// What a stand-in is divided by each way (see WindowConfig::standInDivisor); chosen by the
// figures in BENCHMARKS.md.
constexpr int kStandInDivisor = 2;

// With FV_TRACE set, the window loop writes timed lines ("trace: <ms> <event>") to the
// console, so that scripts can measure start-up, frames and taps from outside.
class Trace {
 public:
  Trace() : on_(std::getenv("FV_TRACE") != nullptr), start_(std::chrono::steady_clock::now()) {}
  void operator()(const std::string& event) const {
    if (!on_) return;
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_);
    std::fprintf(stderr, "trace: %.1f %s\n", ms.count(), event.c_str());
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point start_;
};

bool callsHandlerLike(const EventBinding& b, const std::string& part) {
  for (const auto& ref : b.handlers) {
    std::string name = ref.substr(ref.rfind('.') + 1);
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(part) != std::string::npos) return true;
  }
  return false;
}

bool calls(const EventBinding& b, const std::string& handler) {
  for (const auto& ref : b.handlers)
    if (ref.size() >= handler.size() &&
        ref.compare(ref.size() - handler.size(), handler.size(), handler) == 0)
      return true;
  return false;
}

}  // namespace

GameObject* currentView(Scene& scene) {
  for (const auto& v : viewNames())
    if (GameObject* o = scene.find(v); o && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<sdl::PrefetchRequest> picturesAhead(Scene& scene, GameObject* view,
                                                GameObject* cameFrom) {
  std::vector<PictureNeed> needs;
  std::vector<GameObject*> targets;
  if (cameFrom && cameFrom != view) targets.push_back(cameFrom);
  // Turning to the next wall comes before going closer to something.
  for (bool arrows : {true, false}) {
    for (const auto& b : scene.bindings()) {
      bool inView = false;
      for (GameObject* p = b.object; p && !inView; p = p->parent()) inView = p == view;
      if (!inView) continue;
      for (const auto& ref : b.handlers) {
        const std::string handler = ref.substr(ref.rfind('.') + 1);
        if (isWallArrow(handler) != arrows) continue;
        if (auto t = moveTargetOf(handler))
          if (GameObject* o = scene.find(*t);
              o && o != view && std::find(targets.begin(), targets.end(), o) == targets.end())
            targets.push_back(o);
      }
    }
  }
  for (GameObject* o : targets) picturesBelow(*o, needs);
  for (GameObject* o : scene.allObjects()) {
    const std::string& n = o->name();
    if (n.size() > 5 && n.compare(n.size() - 5, 5, "_item") == 0 && o->activeSelf())
      if (GameObject* big = scene.find(n.substr(0, n.size() - 5) + "Big"))
        picturesBelow(*big, needs);
  }
  std::vector<sdl::PrefetchRequest> out;
  for (auto& n : needs) out.push_back({std::move(n.picture), n.canvasSize});
  return out;
}

std::vector<sdl::PrefetchRequest> picturesOnLoad(Scene& scene,
                                                 const SaveStore::ObjectStates* saved) {
  std::vector<PictureNeed> needs;
  for (bool useSave : {true, false}) {
    if (useSave && !saved) continue;
    std::string path;
    // Walks shown objects only, reading a marked object's flag from the save when it has one.
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
      const std::size_t parentLength = path.size();
      if (parentLength != 0) path += '/';
      path += o.name();
      bool shown = o.activeSelf();
      if (useSave && o.autoSaved())
        if (auto it = saved->find(path); it != saved->end()) shown = it->second;
      if (shown) {
        Vec2 s = o.worldScale();
        Vec2 size{o.size().x * std::abs(s.x), o.size().y * std::abs(s.y)};
        if (auto* img = o.get<Image>(); img && !img->picture().empty())
          needs.push_back({img->picture(), size});
        if (auto* spr = o.get<SpriteRenderer>(); spr && !spr->picture().empty())
          needs.push_back({spr->picture(), size});
        for (const auto& c : o.children()) walk(*c);
      }
      path.resize(parentLength);
    };
    walk(scene.root());
  }
  std::vector<sdl::PrefetchRequest> out;
  for (auto& n : needs) out.push_back({std::move(n.picture), n.canvasSize});
  return out;
}

std::set<std::string> clipsOf(Scene& scene) {
  std::set<std::string> clips;
  for (GameObject* o : scene.allObjects())
    for (SoundSource* src : o->getAll<SoundSource>())
      if (!src->clip().empty()) clips.insert(src->clip());
  return clips;
}

std::vector<sdl::PrefetchRequest> mainScenePictures(Session& session) {
  // Built now, while the bar runs, the scene is what the switch starts: the frame after the
  // bar does not build it again.
  Scene* scene = session.engine().preloadScene("FROSTVALE");
  if (!scene) return {};
  return picturesOnLoad(*scene, session.save().sceneState("FROSTVALE"));
}

void picturesBelow(const GameObject& object, std::vector<PictureNeed>& out) {
  std::vector<const GameObject*> stack{&object};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    Vec2 s = o->worldScale();
    Vec2 size{o->size().x * std::abs(s.x), o->size().y * std::abs(s.y)};
    if (auto* img = o->get<Image>(); img && !img->picture().empty())
      out.push_back({img->picture(), size});
    if (auto* spr = o->get<SpriteRenderer>(); spr && !spr->picture().empty())
      out.push_back({spr->picture(), size});
    for (const auto& c : o->children()) stack.push_back(c.get());
  }
}

GameObject* backKeyTarget(Engine& engine) {
  Scene* scene = engine.scene();
  if (!scene) return nullptr;
  // The topmost shown close button: the last in draw order.
  auto order = scene->allObjects();
  GameObject* best = nullptr;
  std::size_t bestIndex = 0;
  GameObject* menu = nullptr;
  for (const auto& b : scene->bindings()) {
    if (!b.object->activeInHierarchy() || !b.object->get<Button>()) continue;
    if (calls(b, "PushsetBtn")) menu = b.object;
    if (!callsHandlerLike(b, "close")) continue;
    std::size_t index =
        static_cast<std::size_t>(std::find(order.begin(), order.end(), b.object) - order.begin());
    if (!best || index > bestIndex) {
      best = b.object;
      bestIndex = index;
    }
  }
  return best ? best : menu;
}

int runWindow(const Options& options, const SessionPaths& paths, Log& log) {
  Trace trace;
  sdl::keepHeapSmall();
  sdl::WindowConfig config;
  config.artDir = paths.content / "art";
  config.fontPath = gameFontPath();
  config.width = options.windowWidth;
  config.height = options.windowHeight;
  // For measuring the memory against the taps: how many screens' worth of textures to keep.
  if (const char* screens = std::getenv("FV_BUDGET_SCREENS")) {
    char* end = nullptr;
    const float value = std::strtof(screens, &end);
    if (end != screens && *end == '\0' && std::isfinite(value) && value >= 1.0f && value <= 64.0f) {
      config.budgetScreens = value;
    } else {
      std::cerr << "frostvale: FV_BUDGET_SCREENS must be a number from 1 to 64, not \"" << screens
                << "\"; keeping " << config.budgetScreens << "\n";
    }
  }
  // A large picture not ready when its view is drawn shows from a quick rasterisation at half
  // its size each way (less on a large screen, see WindowConfig::standInMaxPixels) until the
  // sharp one is ready, so that a tap never waits for a full-size rasterisation. A screenshot
  // shows the sharp pictures. FV_STAND_IN sets the divisor for measuring (1: the frame waits
  // for the sharp picture).
  config.standInDivisor = options.screenshot ? 1 : kStandInDivisor;
  if (const char* divisor = std::getenv("FV_STAND_IN"); divisor && !options.screenshot) {
    char* end = nullptr;
    const long value = std::strtol(divisor, &end, 10);
    if (end != divisor && *end == '\0' && value >= 1 && value <= 16) {
      config.standInDivisor = static_cast<int>(value);
    } else {
      std::cerr << "frostvale: FV_STAND_IN must be a whole number from 1 to 16, not \"" << divisor
                << "\"; keeping " << config.standInDivisor << "\n";
    }
  }
  if (auto cache = playerCacheFolder(); !cache.empty()) config.pictureCacheDir = cache / "pictures";
  std::string error;
  auto window = sdl::Window::open(config, log, error);
  if (!window) {
    std::cerr << "frostvale: cannot open the window: " << error << "\n";
    return 1;
  }
  trace("window");
  // With no sound device the game still plays, silently.
  std::unique_ptr<sdl::MixerAudio> mixer = sdl::MixerAudio::open(paths.sounds, log, error);
  sdl::MixerAudio* mixerAudio = mixer.get();
  std::unique_ptr<AudioOut> audio = std::move(mixer);
  if (!audio) audio = std::make_unique<headless::RecordingAudio>();
  sdl::SdlDevice device(log, options.japanese, options.offline);
  RealClock clock;
  int exitCode = 0;
  {
    // The house adverts: one SDK for the run, made before the session and ended after it.
    HouseAdSdk ads(paths.content, device.languageIsJapanese());
    ads.setReachable(device.internetReachable());
    Session session(paths, log, *audio, device, clock, &ads);
    if (!session.start(options.scene, error)) {
      std::cerr << "frostvale: " << error << "\n";
      sdl::shutdownSdl();
      return 1;
    }
    Engine& engine = session.engine();
    std::uint64_t drawn = 0;
    std::uint64_t adsDrawn = 0;
    bool adWasShown = false;
    // Fingers that went down on an advert: the whole touch is the advert's.
    std::set<int> adTouches;
    bool redraw = true;
    bool changedLastFrame = true;
    int quietFrames = 0;
    bool screenshotDone = !options.screenshot;
    GameObject* prefetchedFor = nullptr;
    GameObject* cameFrom = nullptr;
    std::string prefetchedScene;
    std::string soundsFor;
    // The main scene's first pictures are rasterised while the title's loading bar runs.
    bool preloadedMain = false;
    // Whether pictures rasterised ahead still wait to become textures.
    bool picturesComing = false;
    bool running = true;
    while (running) {
      // A still screen sleeps until an event, the next routine's wake-up, or a quarter second
      // (to follow the network state); anything moving runs at most 60 frames a second.
      int timeout = 250;
      // A behaviour may start changing things a frame or two after an event (a fade's first
      // steps change nothing visible), so the loop keeps its frame pace for half a second after
      // anything happened before it sleeps.
      if (engine.busy() || changedLastFrame || redraw || quietFrames < 30) {
        timeout = 16;
      } else if (picturesComing) {
        timeout = 8;
      } else if (double wake = engine.nextWake(); wake >= 0) {
        timeout = std::clamp(static_cast<int>((wake - engine.time()) * 1000.0), 0, 250);
      }
      auto events = window->events(timeout);
      const auto turnBegan = std::chrono::steady_clock::now();
      if (!events.empty()) quietFrames = 0;
      for (const auto& e : events) {
        using T = sdl::InputEvent::Type;
        switch (e.type) {
          case T::PointerDown:
            trace("tap");
            if (ads.interstitialShown() || (ads.bannerShown() && e.point.y >= kBannerTop)) {
              adTouches.insert(e.id);
              break;
            }
            engine.pointerDown(e.id, e.point);
            break;
          case T::PointerMove:
            if (!adTouches.count(e.id)) engine.pointerMove(e.id, e.point);
            break;
          case T::PointerUp:
            if (adTouches.erase(e.id)) {
              ads.handleTap(e.point);
              break;
            }
            engine.pointerUp(e.id, e.point);
            break;
          case T::Back:
            if (engine.sceneName() == "TitleScene") {
              session.closeApp();
              running = false;
            } else if (GameObject* target = backKeyTarget(engine)) {
              Vec2 p = centreToCanvas(target->worldPosition());
              engine.pointerDown(99, p);
              engine.pointerUp(99, p);
            }
            break;
          case T::Quit:
            session.closeApp();
            running = false;
            break;
          case T::WillEnterBackground:
            session.closeApp();
            audio->setPaused(true);
            break;
          case T::DidEnterForeground:
            audio->setPaused(false);
            redraw = true;
            break;
          case T::Redraw:
            redraw = true;
            // The window's pixel size may have changed: rasterise ahead again at the new size.
            prefetchedFor = nullptr;
            break;
        }
      }
      if (!running) break;
      ads.setReachable(device.internetReachable());
      ads.setPixelsPerUnit(window->letterbox().scale);
      // An interstitial covers the game, which waits for it, silent, as on a phone.
      bool adShown = ads.interstitialShown();
      if (adShown != adWasShown) {
        audio->setPaused(adShown);
        adWasShown = adShown;
      }
      std::uint64_t before = engine.revision();
      if (!adShown) engine.frame();
      changedLastFrame = engine.revision() != before;
      quietFrames = changedLastFrame ? 0 : quietFrames + 1;
      if (redraw || engine.revision() != drawn || ads.revision() != adsDrawn) {
        DrawList list = engine.drawList();
        ads.appendDrawItems(list);
        const sdl::RenderStats statsBefore = window->stats();
        window->draw(list);
        const sdl::RenderStats statsAfter = window->stats();
        if (std::uint64_t waited = statsAfter.rasterisedSync - statsBefore.rasterisedSync; waited > 0)
          trace("rasterised " + std::to_string(waited) + " while the frame waited");
        if (std::uint64_t soft = statsAfter.standIns - statsBefore.standIns; soft > 0)
          trace("stand-ins " + std::to_string(soft));
        drawn = engine.revision();
        adsDrawn = ads.revision();
        redraw = false;
        const std::chrono::duration<double, std::milli> work =
            std::chrono::steady_clock::now() - turnBegan;
        char spent[32];
        std::snprintf(spent, sizeof spent, "%.1f", work.count());
        trace("frame " + std::to_string(window->framesPresented()) + " " + spent + " " +
              engine.sceneName());
      }
      if (Scene* scene = engine.scene()) {
        if (mixerAudio && soundsFor != scene->name()) {
          // Clips are decoded when the scene plays them; other scenes' clips are let go.
          mixerAudio->keepOnly(clipsOf(*scene));
          soundsFor = scene->name();
        }
        GameObject* view = currentView(*scene);
        if (view && (view != prefetchedFor || prefetchedScene != scene->name())) {
          trace("view " + view->name());
          cameFrom = prefetchedScene == scene->name() ? prefetchedFor : nullptr;
          window->prefetch(picturesAhead(*scene, view, cameFrom));
          prefetchedFor = view;
          prefetchedScene = scene->name();
        }
        if (!preloadedMain && scene->name() == "TitleScene") {
          if (GameObject* bar = scene->find("Slider_ob"); bar && bar->activeInHierarchy()) {
            preloadedMain = true;
            window->prefetch(mainScenePictures(session), true);
            trace("preload FROSTVALE");
          }
        }
      }
      picturesComing = window->tick();
      if (window->takeSharpened()) {
        redraw = true;
        trace("sharpened, " + std::to_string(window->stats().standInsWaiting) + " to come");
      }
      if (!screenshotDone && window->framesPresented() > 0) {
        if (!window->screenshot(*options.screenshot, error)) {
          std::cerr << "frostvale: " << error << "\n";
          exitCode = 1;
        }
        screenshotDone = true;
      }
    }
  }
  window.reset();
  audio.reset();
  sdl::shutdownSdl();
  return exitCode;
}

}  // namespace fv
