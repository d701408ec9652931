/*
 * Gives the engine tests a recording behaviour and a throwaway content folder. A test writes its
 * scenes and clips through EngineFixture, then asks for the engine, which is built on first use
 * from the fixture's own log, clock, store, audio, device and registry. Probe instances that a
 * scene creates append to one static journal, which the test reads back. Constructing a fixture
 * clears that journal, so two fixtures alive in one test would share and reset it.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "support/fakes.h"

namespace fv::test {

// A behaviour for engine tests: records its life and handler calls in a shared journal.
class Probe : public Behaviour {
 public:
  // Static because the loader creates the probes, and tests read the journal without holding an
  // instance.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  // The names listed here are what scene files and startRoutine refer to, so a new handler, field
  // or routine must be added here as well as declared.
  static const BehaviourInfo& describe() {
    static const BehaviourInfo info = [] {
      BehaviourInfo i;
      i.name = "Probe";
      i.create = [] { return std::make_unique<Probe>(); };
      i.handlers = {FV_HANDLER(Probe, Press), FV_HANDLER(Probe, Leave),
                    FV_HANDLER(Probe, StartWait)};
      i.fields = {FV_FIELD(Probe, target), FV_FIELD(Probe, tag)};
      i.routines = {FV_ROUTINE(Probe, Wait2)};
      return i;
    }();
    return info;
  }
  const BehaviourInfo& info() const override { return describe(); }
  void start() override { journal().push_back("start " + tag); }
  void Press() { journal().push_back("press " + tag); }
  // The entry is written after the request, so its text shows which scene is current while the
  // handler is still running.
  void Leave() {
    engine().requestScene("Other");
    journal().push_back("still in " + engine().sceneName());
  }
  void StartWait() { startRoutine("Wait2"); }
  // The code before co_await runs as soon as the routine starts; the rest runs on a later frame,
  // whose number goes into the journal.
  Routine Wait2() {
    journal().push_back("wait begins");
    co_await seconds(2.0);
    journal().push_back("wait ends at frame " + std::to_string(engine().frameCount()));
  }

  // Bound by object name from the scene file. A scene whose probe leaves it unbound fails to load
  // unless it has an object named "target".
  GameObject* target = nullptr;
  std::string tag;
};

// A content folder in a temp directory with scenes, pictures and clips written by the test.
class EngineFixture {
 public:
  // The process id and a random number keep folders apart when tests run in parallel or one test
  // makes several fixtures.
  EngineFixture() {
    base = std::filesystem::temp_directory_path() /
           ("fv_engine_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(base);
    root = base / "content";
    for (const char* d : {"scenes", "art", "clips", "sounds"})
      std::filesystem::create_directories(root / d);
    registry.add(Probe::describe());
    Probe::journal().clear();
  }
  ~EngineFixture() { std::filesystem::remove_all(base); }

  void write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

  // The last member is the prefix that error messages show, so expected texts start with
  // "content/scenes/" and not with the temp path.
  LoaderPaths paths() const {
    return LoaderPaths{root / "scenes", root / "art", root / "sounds", "content"};
  }

  // Built on the first call and kept, so later calls return the same engine.
  Engine& engine() {
    if (!engine_)
      engine_ = std::make_unique<Engine>(EngineServices{log, clock, store, audio, device, registry,
                                                        ContentPaths{root, root / "sounds"}});
    return *engine_;
  }

  std::filesystem::path base;
  std::filesystem::path root;  // the content folder
  Registry registry;
  Log log;
  FixedClock clock;
  MemoryStore store;
  SilentAudio audio;
  FakeDevice device;

 private:
  // Declared last so that it is destroyed first, while the services above it still exist.
  std::unique_ptr<Engine> engine_;
};

}  // namespace fv::test
