// The engine's costs: loading and binding a large scene, and a frame in which nothing changes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene_loader.h"

namespace {

using nlohmann::json;

// A scene the size of the finished main scene: 60 views of 24 hotspots each and the controller.
std::string bigScene(int objects) {
  json views = json::array();
  int made = 0;
  // The view itself counts towards the total as well as its hotspots, so a full pass adds 25: with
  // 1500 the loop ends after Room59. A total that runs out inside a view is passed by one: 30
  // gives a second view of 5 hotspots and leaves made at 31.
  for (int v = 0; made < objects; ++v) {
    json room{{"name", "Room" + std::to_string(v)},
              {"size", {720, 900}},
              {"active", v == 0},
              {"image", {{"color", "#2f4a7a"}}}};
    json kids = json::array();
    // The x positions run from -240 to 220 in steps of 20, so the 90-wide hotspots overlap their
    // neighbours.
    for (int h = 0; h < 24 && made < objects; ++h, ++made)
      kids.push_back({{"name", "hot" + std::to_string(v) + "_" + std::to_string(h)},
                      {"pos", {h * 20 - 240, 0}},
                      {"size", {90, 90}},
                      {"image", {{"color", "#c8925f"}}},
                      {"button", {{"onClick", "Probe.Press"}}}});
    room["children"] = kids;
    views.push_back(room);
    ++made;
  }
  // The JSON library reads a brace list as an object when every element is a pair that starts with
  // a string, and as an array otherwise. The extra braces round the behaviour and round the two
  // top objects are what make those lists arrays.
  return json{{"objects",
               {{{"name", "ctl"}, {"behaviours", {{{"type", "Probe"}}}}},
                {{"name", "Views"}, {"children", views}}}}}
      .dump();
}

class Probe : public fv::Behaviour {
 public:
  // The description is built on the first call and shared afterwards: the registry and info() get
  // the same object. Its name and handler have to match the "Probe" and "Probe.Press" that
  // bigScene writes.
  static const fv::BehaviourInfo& describe() {
    static const fv::BehaviourInfo info = [] {
      fv::BehaviourInfo i;
      i.name = "Probe";
      i.create = [] { return std::make_unique<Probe>(); };
      i.handlers = {FV_HANDLER(Probe, Press)};
      return i;
    }();
    return info;
  }
  const fv::BehaviourInfo& info() const override { return describe(); }
  void Press() { ++presses; }
  int presses = 0;
};

struct NullStore : fv::KeyStore {
  void saveBool(const std::string&, bool) override {}
  // Returning the caller's fallback makes every key read as if nothing had been saved.
  bool loadBool(const std::string&, bool f) override { return f; }
  bool hasKey(const std::string&) override { return false; }
  void deleteFile(const std::string&) override {}
  void autoSaveNow() override {}
  std::string defaultFileName() const override { return "SaveFile.sav"; }
};
struct NullAudio : fv::AudioOut {
  void playOneShot(const std::string&) override {}
  void startLoop(int, const std::string&) override {}
  void stopLoop(int) override {}
  void setPaused(bool) override {}
};
struct NullDevice : fv::Device {
  bool languageIsJapanese() override { return false; }
  bool internetReachable() override { return true; }
  bool openUrl(const std::string&) override { return false; }
};

std::filesystem::path contentDir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "fv_bench_engine" / "content";
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "art");
    std::filesystem::create_directories(d / "clips");
    // The temporary stream closes at the end of this statement, so the scene is complete on disk
    // before a benchmark reads it. The art and clips folders stay empty, since the scene uses
    // plain colours.
    std::ofstream(d / "scenes" / "Big.json") << bigScene(1500);
    return d;
  }();
  return dir;
}

// Loading and binding a 1,500-object scene: parse, build, bind handlers, check.
void BM_LoadAndBind1500(benchmark::State& state) {
  auto dir = contentDir();
  fv::Registry registry;
  registry.add(Probe::describe());
  fv::LoaderPaths paths{dir / "scenes", dir / "art", {}, "content"};
  for (auto _ : state) {
    // A new library in every pass keeps clips from carrying over from one load to the next.
    // Destroying it and the loaded scene also falls inside the timed pass.
    fv::ClipLibrary clips(dir / "clips");
    auto r = fv::loadScene("Big", paths, registry, clips);
    if (!r.scene) state.SkipWithError(r.errors.front().c_str());
    benchmark::DoNotOptimize(r.scene);
  }
}
BENCHMARK(BM_LoadAndBind1500)->Unit(benchmark::kMillisecond);

// One frame of that scene in which nothing changes: the revision stays, so nothing is drawn.
void BM_StillFrame(benchmark::State& state) {
  auto dir = contentDir();
  fv::Registry registry;
  registry.add(Probe::describe());
  fv::Log log;
  fv::FixedClock clock;
  NullStore store;
  NullAudio audio;
  NullDevice device;
  fv::Engine engine(
      fv::EngineServices{log, clock, store, audio, device, registry, fv::ContentPaths{dir, {}}});
  if (!engine.loadSceneNow("Big")) state.SkipWithError(engine.lastError().c_str());
  // The first frame after a load runs before the revision is noted, so any change it makes is
  // neither timed nor counted.
  engine.frame();
  auto revision = engine.revision();
  for (auto _ : state) engine.frame();
  // This is a flag, not a tally: 0 when the revision is the same after all timed frames, 1 when it
  // differs.
  state.counters["frames_needing_a_draw"] = engine.revision() == revision ? 0 : 1;
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
