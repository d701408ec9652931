#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <vector>
#include <memory>
#include <set>
#include <string>

#include "ads/ad_screen.h"
#include "ads/house_ad_sdk.h"
#include "app/screenshot.h"
#include "app/window_host.h"
#include "platform/headless/recording_audio.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/window.h"
#include "platform/web/web_device.h"

#include <SDL_mixer.h>

namespace fv {

namespace {

// A fingerprint of the save folder's files (names, sizes, times), so that a frame that wrote
// a save is noticed without the store having to say so.
std::string folderStamp(const std::filesystem::path& dir) {
  std::string stamp;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    auto size = static_cast<unsigned long long>(it->is_regular_file(e2) ? it->file_size(e2) : 0);
    auto time = static_cast<long long>(it->last_write_time(e2).time_since_epoch().count());
    stamp += it->path().filename().string() + ":" + std::to_string(size) + ":" +
             std::to_string(time) + ";";
  }
  return stamp;
}

// The whole game in the page: one per page, alive until the page goes.
class WebGame {
 public:
  WebGame(const Options& options, const SessionPaths& paths, Log& log,
          std::unique_ptr<sdl::Window> window, std::unique_ptr<AudioOut> audio)
      : log_(log),
        paths_(paths),
        window_(std::move(window)),
        audio_(std::move(audio)),
        device_(log, options.japanese, options.offline),
        ads_(paths_.content, device_.languageIsJapanese()),
        // The session keeps the game's own copy of the paths: runWeb's arguments are gone once
        // main() returns and the page goes on calling frames.
        session_(paths_, log, *audio_, device_, clock_, &ads_) {
    ads_.setReachable(device_.internetReachable());
    savedStamp_ = folderStamp(paths_.saveDir);
  }

  bool start(const std::string& scene, std::string& error) { return session_.start(scene, error); }

  // One frame: input, the game, the adverts, drawing, the saves. Returns how long the page may
  // wait before the next frame in milliseconds: 0 for the next animation frame.
  int frame() {
    Engine& engine = session_.engine();
    printNewLogLines();
    auto events = window_->events(0);
    if (!events.empty()) quietFrames_ = 0;
    for (const auto& e : events) handle(e);
    ads_.setReachable(device_.internetReachable());
    ads_.setPixelsPerUnit(window_->letterbox().scale);
    // Without threads the adverts' answers and events are raised here, between frames.
    ads_.pump();
    // An interstitial covers the game, which waits for it, silent, as on a phone.
    bool adShown = ads_.interstitialShown();
    if (adShown != adWasShown_) {
      setPaused(adShown || hidden_);
      adWasShown_ = adShown;
    }
    std::uint64_t before = engine.revision();
    if (!adShown) engine.frame();
    followSound();
    bool changed = engine.revision() != before;
    quietFrames_ = changed ? 0 : quietFrames_ + 1;
    if (redraw_ || engine.revision() != drawn_ || ads_.revision() != adsDrawn_) {
      DrawList list = engine.drawList();
      ads_.appendDrawItems(list);
      window_->draw(list);
      drawn_ = engine.revision();
      adsDrawn_ = ads_.revision();
      redraw_ = false;
      EM_ASM({ if (globalThis.fvHost) fvHost.framePresented($0, UTF8ToString($1)); },
             static_cast<double>(window_->framesPresented()), engine.sceneName().c_str());
    }
    if (Scene* scene = engine.scene()) prefetch(*scene);
    // At most one picture rasterised ahead becomes a texture per turn.
    const bool picturesComing = window_->tick();
    syncSaves();
    // Anything moving runs at the display's pace; a still screen wakes for the next routine,
    // and at least four times a second to follow the adverts' worker.
    if (engine.busy() || changed || redraw_ || quietFrames_ < 30 || ads_.jobsWaiting()) return 0;
    if (picturesComing) return 8;
    double wake = engine.nextWake();
    if (wake >= 0) return std::clamp(static_cast<int>((wake - engine.time()) * 1000.0), 1, 250);
    return 250;
  }

  // The page was hidden (or is going away) or shown again.
  void visibility(bool hidden) {
    hidden_ = hidden;
    if (hidden) {
      session_.closeApp();
      syncSaves();
    } else {
      redraw_ = true;
      quietFrames_ = 0;
    }
    setPaused(hidden || adWasShown_);
  }

  // What the browser tests ask: the scene, its shown view, the items held, the language and
  // whether an interstitial covers the game, as a line of JSON.
  std::string describe() {
    Engine& engine = session_.engine();
    auto quote = [](const std::string& t) { return "\"" + t + "\""; };
    std::string items;
    std::string view;
    if (Scene* scene = engine.scene()) {
      if (GameObject* v = currentView(*scene)) view = v->name();
      for (GameObject* o : scene->allObjects()) {
        const std::string& n = o->name();
        if (n.size() > 5 && n.compare(n.size() - 5, 5, "_item") == 0 && o->activeInHierarchy())
          items += (items.empty() ? "" : ",") + quote(n);
      }
    }
    return "{\"scene\":" + quote(engine.sceneName()) + ",\"view\":" + quote(view) +
           ",\"items\":[" + items + "],\"japanese\":" +
           (device_.languageIsJapanese() ? "true" : "false") +
           ",\"advert\":" + (ads_.interstitialShown() ? "true" : "false") + "}";
  }

  // Where a shown object is on the canvas (in canvas units from the top left), by name or, as
  // "@Handler", by the handler its button calls. False when there is none.
  bool objectPoint(const std::string& name, Vec2& point) {
    Scene* scene = session_.engine().scene();
    if (!scene) return false;
    GameObject* found = nullptr;
    if (!name.empty() && name[0] == '@') {
      const std::string suffix = "." + name.substr(1);
      for (const auto& b : scene->bindings())
        for (const auto& ref : b.handlers)
          if (!found && b.object->activeInHierarchy() && ref.size() >= suffix.size() &&
              ref.compare(ref.size() - suffix.size(), suffix.size(), suffix) == 0)
            found = b.object;
    } else if (GameObject* o = scene->find(name); o && o->activeInHierarchy()) {
      found = o;
    }
    if (!found) return false;
    point = centreToCanvas(found->worldPosition());
    return true;
  }

  // The browser's back gesture or button: the game's back action. False on the title, where
  // going back leaves the page.
  bool back() {
    quietFrames_ = 0;
    return backAction();
  }

 private:
  void handle(const sdl::InputEvent& e) {
    Engine& engine = session_.engine();
    using T = sdl::InputEvent::Type;
    switch (e.type) {
      case T::PointerDown:
        if (ads_.interstitialShown() || (ads_.bannerShown() && e.point.y >= kBannerTop)) {
          adTouches_.insert(e.id);
          break;
        }
        engine.pointerDown(e.id, e.point);
        break;
      case T::PointerMove:
        if (!adTouches_.count(e.id)) engine.pointerMove(e.id, e.point);
        break;
      case T::PointerUp:
        if (adTouches_.erase(e.id)) {
          ads_.handleTap(e.point);
          break;
        }
        engine.pointerUp(e.id, e.point);
        break;
      case T::Back:
        backAction();
        break;
      case T::Quit:
      case T::WillEnterBackground:
        visibility(true);
        break;
      case T::DidEnterForeground:
        visibility(false);
        break;
      case T::Redraw:
        redraw_ = true;
        // The canvas's pixel size may have changed: rasterise ahead again at the new size.
        prefetchedFor_ = nullptr;
        break;
    }
  }

  bool backAction() {
    Engine& engine = session_.engine();
    if (engine.sceneName() == "TitleScene") {
      // A page cannot close itself: the title's back saves, as closing the app does.
      session_.closeApp();
      syncSaves();
      return false;
    }
    if (GameObject* target = backKeyTarget(engine)) {
      Vec2 p = centreToCanvas(target->worldPosition());
      engine.pointerDown(99, p);
      engine.pointerUp(99, p);
    }
    return true;
  }

  // Rasterises ahead on the worker thread when the shown view changed.
  void prefetch(Scene& scene) {
    GameObject* view = currentView(scene);
    if (!view || (view == prefetchedFor_ && prefetchedScene_ == scene.name())) return;
    window_->prefetch(picturesAhead(scene, view));
    prefetchedFor_ = view;
    prefetchedScene_ = scene.name();
  }

  // Starts writing the save folder to IndexedDB when a file in it changed.
  void syncSaves() {
    std::string stamp = folderStamp(paths_.saveDir);
    if (stamp == savedStamp_) return;
    savedStamp_ = stamp;
    EM_ASM({ if (globalThis.fvHost) fvHost.syncSaves(); });
  }

  void setPaused(bool paused) { audio_->setPaused(paused); }

  // A page that plays nothing lets the browser's sound device rest: once every channel has
  // been silent for two seconds the audio context is suspended, so that neither the browser's
  // audio thread nor the mixer's callback runs on a still screen, and the next sound resumes it.
  // Only a context that the page suspended itself is resumed: before the player's first tap the
  // browser keeps it suspended, and the game leaves that to the browser.
  void followSound() {
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) return;
    const bool playing = Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0;
    const double now = session_.engine().time();
    if (playing) {
      lastSound_ = now;
      if (soundResting_) {
        soundResting_ = false;
        EM_ASM({ const a = Module.SDL2 && Module.SDL2.audioContext; if (a && a.state === 'suspended') a.resume(); });
      }
    } else if (!soundResting_ && now - lastSound_ >= 2.0) {
      soundResting_ = EM_ASM_INT({
        const a = Module.SDL2 && Module.SDL2.audioContext;
        if (!a || a.state !== 'running') return 0;
        a.suspend();
        return 1;
      }) != 0;
      if (!soundResting_) lastSound_ = now;
    }
  }

  void printNewLogLines() {
    for (const auto& line : log_.linesFrom(logPrinted_)) {
      std::fprintf(stderr, "%s\n", line.c_str());
      ++logPrinted_;
    }
  }

  Log& log_;
  std::size_t logPrinted_ = 0;
  SessionPaths paths_;
  std::unique_ptr<sdl::Window> window_;
  std::unique_ptr<AudioOut> audio_;
  web::WebDevice device_;
  RealClock clock_;
  HouseAdSdk ads_;
  Session session_;
  std::uint64_t drawn_ = 0;
  bool soundResting_ = false;
  double lastSound_ = 0;
  std::uint64_t adsDrawn_ = 0;
  bool adWasShown_ = false;
  bool hidden_ = false;
  bool redraw_ = true;
  int quietFrames_ = 0;
  std::set<int> adTouches_;
  GameObject* prefetchedFor_ = nullptr;
  std::string prefetchedScene_;
  std::string savedStamp_;
};

WebGame* theGame = nullptr;

}  // namespace

int runWeb(const Options& options, const SessionPaths& paths, Log& log) {
  // The console gets the log's lines from the main thread, once a frame, rather than through a
  // sink: a sink runs under the log's lock on whichever thread logs, and a worker thread that
  // holds that lock while its output waits for the main thread stalls the page.
  log.setSink(nullptr);
  sdl::WindowConfig config;
  config.artDir = paths.content / "art";
  config.fontPath = gameFontPath();
#ifndef __EMSCRIPTEN_PTHREADS__
  // Without threads the frame loop rasterises the pictures ahead, one a turn.
  config.workerThread = false;
#endif
  std::string error;
  auto window = sdl::Window::open(config, log, error);
  if (!window) {
    std::cerr << "frostvale: cannot open the window: " << error << "\n";
    return 1;
  }
  // With no sound device the game still plays, silently.
  std::unique_ptr<AudioOut> audio = sdl::MixerAudio::open(paths.sounds, log, error);
  if (!audio) audio = std::make_unique<headless::RecordingAudio>();
  auto game = std::make_unique<WebGame>(options, paths, log, std::move(window), std::move(audio));
  if (!game->start(options.scene, error)) {
    std::cerr << "frostvale: " << error << "\n";
    return 1;
  }
  theGame = game.release();
  EM_ASM({ if (globalThis.fvHost) fvHost.started(); });
  return 0;
}

}  // namespace fv

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE int fv_web_frame() {
  return fv::theGame ? fv::theGame->frame() : -1;
}

EMSCRIPTEN_KEEPALIVE void fv_web_visibility(int hidden) {
  if (fv::theGame) fv::theGame->visibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE const char* fv_web_describe() {
  static std::string text;
  text = fv::theGame ? fv::theGame->describe() : "{}";
  return text.c_str();
}

// The canvas point of a shown object as "x,y", or "" when it is not shown.
EMSCRIPTEN_KEEPALIVE const char* fv_web_object_point(const char* name) {
  static std::string text;
  fv::Vec2 p{};
  text = fv::theGame && fv::theGame->objectPoint(name, p)
             ? std::to_string(p.x) + "," + std::to_string(p.y)
             : std::string();
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int fv_web_back() {
  return fv::theGame && fv::theGame->back() ? 1 : 0;
}

}  // extern "C"
