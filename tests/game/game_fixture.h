#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/headless_host.h"
#include "app/script.h"
#include "app/session.h"
#include "engine/engine.h"
#include "platform/headless/fixed_device.h"
#include "platform/headless/recording_audio.h"

namespace fv::test {

// The real game content, headless, on a save folder of its own.
class GameFixture {
 public:
  explicit GameFixture(std::string scene = "FROSTVALE") {
    saveDir =
        std::filesystem::temp_directory_path() /
        ("fv_game_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(saveDir);
    options.headless = true;
    options.scene = std::move(scene);
    options.saveDir = saveDir;
    paths = defaultPaths(options);
    // FV_TEST_CONTENT runs the tests on another copy of the content (e.g. a checkout's).
    const char* other = std::getenv("FV_TEST_CONTENT");
    paths.content =
        other ? std::filesystem::path(other) : std::filesystem::path(FV_SOURCE_DIR) / "content";
  }
  ~GameFixture() { std::filesystem::remove_all(saveDir); }

  // Writes a save file by hand, as a player's earlier runs would have left it.
  void writeSave(const std::string& json) {
    std::filesystem::create_directories(saveDir);
    std::ofstream(saveDir / "SaveFile.sav") << json;
  }

  HeadlessHost& start() {
    host = std::make_unique<HeadlessHost>(options, paths, log, audio, device);
    std::string error;
    if (!host->start(error)) throw std::runtime_error(error);
    host->frame();
    // A player first puts the how-to-play panel away, where it is shown (after the opening).
    Scene* scene = host->engine().scene();
    GameObject* opening = scene->find("openPanel");
    if (GameObject* help = scene->find("howto");
        help && help->activeInHierarchy() && !(opening && opening->activeInHierarchy()))
      if (std::string failed = run("tap @Pushhowto\n"); !failed.empty())
        throw std::runtime_error(failed);
    return *host;
  }

  // Runs script text against the running game; returns "" or the failure line.
  std::string run(const std::string& script) {
    std::string error;
    auto commands = parseScript(script, error);
    if (!commands) return error;
    std::ostringstream err;
    ScriptRunner runner(*host);
    runner.run(*commands, err);
    return err.str();
  }

  template <class T>
  T& behaviour(const std::string& object) {
    return *host->engine().scene()->find(object)->get<T>();
  }

  std::filesystem::path saveDir;
  Options options;
  SessionPaths paths;
  Log log;
  headless::RecordingAudio audio;
  headless::FixedDevice device{log, false, true};
  std::unique_ptr<HeadlessHost> host;
};

}  // namespace fv::test
