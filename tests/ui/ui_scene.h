#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "support/fakes.h"
#include "ui/register.h"

namespace fv::uitest {

using test::MemoryStore;
using QuietAudio = test::SilentAudio;

// A device whose system language the test chooses, as a tag such as "ja-JP"; empty when the
// system cannot tell.
class TestDevice : public Device {
 public:
  std::string language = "en-US";
  bool languageIsJapanese() override {
    return language == "ja" || language.starts_with("ja-") || language.starts_with("ja_");
  }
  bool internetReachable() override { return true; }
  bool openUrl(const std::string&) override { return false; }
};

// A clock the test moves: the next frame lasts `step` seconds.
class StepClock : public Clock {
 public:
  double step = 1.0 / 60.0;
  double frameSeconds() override { return step; }
};

// Counts the clicks and double clicks that a scene binds to it.
class Probe : public Behaviour {
 public:
  static const BehaviourInfo& describe() {
    static const BehaviourInfo info{"Probe",
                                    [] { return std::make_unique<Probe>(); },
                                    {FV_HANDLER(Probe, Click), FV_HANDLER(Probe, Double)},
                                    {},
                                    {}};
    return info;
  }
  const BehaviourInfo& info() const override { return describe(); }
  void Click() { ++clicks; }
  void Double() { ++doubles; }

  int clicks = 0;
  int doubles = 0;
};

// A real engine over a throwaway content folder, with the UI components and Probe offered to
// its scenes.
class UiSceneTest : public ::testing::Test {
 protected:
  UiSceneTest() {
    std::random_device seed;
    root_ = std::filesystem::temp_directory_path() /
            ("fv_ui_" + std::to_string(seed()) + "_" + std::to_string(seed()));
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "art");
    registerUiBehaviours(registry_);
    registry_.add(Probe::describe());
    engine_ = std::make_unique<Engine>(
        EngineServices{log_, clock_, store_, audio_, device_, registry_, ContentPaths{root_, {}}});
  }
  ~UiSceneTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A tiny picture in the art folder, so that scenes may name it.
  void writePicture(const std::string& name) {
    std::ofstream(root_ / "art" / name)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";
  }

  // Writes the objects (a JSON list) as the scene "Test" and loads it. The engine runs only
  // the scenes it loads by name from its content folder, so the text goes there first.
  [[nodiscard]] ::testing::AssertionResult load(const std::string& objects) {
    std::ofstream(root_ / "scenes" / "Test.json")
        << "{\"scene\": \"Test\", \"objects\": " << objects << "}";
    if (engine_->loadSceneNow("Test")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << engine_->lastError();
  }

  // The scene's object of that name; a missing one ends the test.
  GameObject& object(const std::string& name) {
    GameObject* o = engine_->scene()->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }

  // An object's world position in world units.
  Vec2 world(const std::string& name) {
    Vec2 p = object(name).worldPosition();
    return {p.x / kPixelsPerUnit, p.y / kPixelsPerUnit};
  }

  // The screen point over a world point.
  static Vec2 screenAt(Vec2 world) { return centreToCanvas(world * kPixelsPerUnit); }

  // The throwaway content folder and what the engine runs on.
  std::filesystem::path root_;
  Log log_;
  StepClock clock_;
  MemoryStore store_;
  QuietAudio audio_;
  TestDevice device_;
  Registry registry_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fv::uitest
