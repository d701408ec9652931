// The cost of the save store on the main thread: a durable key save with its two fsyncs, a
// key save that finds the value already stored, the per-frame auto-save check, and a load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"
#include "save/save_store.h"
#include "save/store_service.h"

namespace {

// A save folder on the temp file system, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fv-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

constexpr int kKeys = 64;
constexpr int kMarkedObjects = 400;

// A store holding as much as a finished game: every key and a main scene's marked objects.
void fillLikeAFinishedGame(fv::SaveStore& store) {
  for (int i = 0; i < kKeys; ++i) store.saveBool("Gotkey" + std::to_string(i), true);
  fv::SaveStore::ObjectStates states;
  for (int i = 0; i < kMarkedObjects; ++i)
    states["Canvas/Room" + std::to_string(i % 60) + "/hotspot" + std::to_string(i)] = i % 3 == 0;
  store.saveSceneState("FROSTVALE", states);
}

// A scene of 60 views of 25 objects each; every view and its first six objects are marked.
std::unique_ptr<fv::Scene> largeScene() {
  auto scene = std::make_unique<fv::Scene>("FROSTVALE");
  for (int r = 0; r < 60; ++r) {
    auto& room = scene->root().addChild(
        std::make_unique<fv::GameObject>(*scene, "Room" + std::to_string(r)));
    room.setAutoSaved(true);
    for (int o = 0; o < 25; ++o) {
      auto& object =
          room.addChild(std::make_unique<fv::GameObject>(*scene, "hotspot" + std::to_string(o)));
      object.setAutoSaved(o < 6);
    }
  }
  return scene;
}

// A key save that reaches the disk: temp file, fsync, backup, rename, folder fsync. "Time" is the
// wall time the main thread waits; "CPU" is the main thread's own work.
void BM_SaveKeyDurable(benchmark::State& state) {
  BenchDir dir;
  fv::Log log;
  fv::SaveStore store(dir.path(), log);
  fillLikeAFinishedGame(store);
  bool value = false;
  for (auto _ : state) {
    store.saveBool("Gotkey0", value);
    value = !value;
  }
  if (store.writePending()) state.SkipWithError("a write failed");
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store.filePath()));
}
BENCHMARK(BM_SaveKeyDurable)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A lock's checker writing its key again once the lock is open: no write at all.
void BM_SaveKeyAlreadyStored(benchmark::State& state) {
  BenchDir dir;
  fv::Log log;
  fv::SaveStore store(dir.path(), log);
  fillLikeAFinishedGame(store);
  for (auto _ : state) store.saveBool("Gotkey0", true);
}
BENCHMARK(BM_SaveKeyAlreadyStored);

// The check after a frame in which a marked object changed and changed back: capture and
// compare, no write.
void BM_AutoSaveCheckUnchanged(benchmark::State& state) {
  BenchDir dir;
  fv::Log log;
  fv::SaveStore store(dir.path(), log);
  fv::StoreService service(store);
  auto scene = largeScene();
  service.autoSaveIfChanged(*scene);
  for (auto _ : state) service.autoSaveIfChanged(*scene);
}
BENCHMARK(BM_AutoSaveCheckUnchanged)->Unit(benchmark::kMicrosecond);

// A frame in which one marked object changed: capture, compare and a durable write.
void BM_AutoSaveOneChange(benchmark::State& state) {
  BenchDir dir;
  fv::Log log;
  fv::SaveStore store(dir.path(), log);
  fillLikeAFinishedGame(store);
  fv::StoreService service(store);
  auto scene = largeScene();
  fv::GameObject* door = scene->root().children()[3]->children()[2].get();
  for (auto _ : state) {
    door->setActive(!door->activeSelf());
    service.autoSaveIfChanged(*scene);
  }
}
BENCHMARK(BM_AutoSaveOneChange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Opening the store at start-up on a finished game's file.
void BM_LoadStore(benchmark::State& state) {
  BenchDir dir;
  {
    fv::Log log;
    fv::SaveStore store(dir.path(), log);
    fillLikeAFinishedGame(store);
  }
  for (auto _ : state) {
    fv::Log log;
    fv::SaveStore store(dir.path(), log);
    benchmark::DoNotOptimize(store.keys().size());
  }
}
BENCHMARK(BM_LoadStore)->Unit(benchmark::kMicrosecond);

}  // namespace
