#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/ad_settings.h"
#include "ads/headless_ad_sdk.h"
#include "engine/engine.h"
#include "game/inventory_bar.h"
#include "scenes/register.h"
#include "scenes/settings.h"
#include "support/fakes.h"
#include "ui/register.h"

namespace fv::flowtest {

using RecordingStore = test::MemoryStore;
using TestDevice = test::FakeDevice;

// Stands in for the main scene's controller where a test scene includes the flow content: the
// menu and help handlers it binds, doing what the real ones do.
class GameManagerDouble : public Behaviour {
 public:
  static const BehaviourInfo& describe() {
    static const BehaviourInfo info{
        "GameManager",
        [] { return std::make_unique<GameManagerDouble>(); },
        {FV_HANDLER(GameManagerDouble, PushsetBtn), FV_HANDLER(GameManagerDouble, PushcloseBtn),
         FV_HANDLER(GameManagerDouble, Pushhowto)},
        {FV_FIELD(GameManagerDouble, menuPanel), FV_FIELD(GameManagerDouble, howto)},
        {}};
    return info;
  }
  const BehaviourInfo& info() const override { return describe(); }
  void PushsetBtn() {
    menuPanel->setActive(true);
    engine().store().saveBool("Gotmenu", true);
  }
  void PushcloseBtn() { menuPanel->setActive(false); }
  void Pushhowto() { howto->setActive(false); }
  GameObject* menuPanel = nullptr;
  GameObject* howto = nullptr;
};

// A content folder for one test: the game's art and clips, chosen scene files copied from the
// game's content, and stand-in scenes written by the test; an engine with the headless SDK, the
// advert settings and the settings of the three links.
class FlowFixture : public ::testing::Test {
 protected:
  FlowFixture() {
    const std::filesystem::path game = std::filesystem::path(FV_SOURCE_DIR) / "content";
    // Test processes run side by side: each folder gets a random name of its own.
    std::random_device random;
    base = std::filesystem::temp_directory_path() /
           ("fv_flow_" + std::to_string(random()) + "_" + std::to_string(random()));
    std::filesystem::remove_all(base);
    root = base / "content";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "sounds");
    std::filesystem::create_directory_symlink(game / "art", root / "art");
    std::filesystem::create_directory_symlink(game / "clips", root / "clips");
    registerSceneFlowBehaviours(registry);
    registerUiBehaviours(registry);
    registry.add(InventoryBar::describe());
    adSettings.interstitialUnitId = "house/title-interstitial";
    adSettings.bannerUnitId = "house/bottom-banner";
    adSettings.testDeviceSimulator = "SIMULATOR";
    adSettings.testDeviceId = "5d8f3a2c91e04b7fa6c2d3e4f5a6b7c8";
  }
  ~FlowFixture() override {
    engine_.reset();
    std::filesystem::remove_all(base);
  }

  void write(const std::string& relative, const std::string& text) {
    std::ofstream(root / relative) << text;
  }
  // Copies one of the game's scene files into this test's content.
  void copyScene(const std::string& file) {
    std::filesystem::copy_file(std::filesystem::path(FV_SOURCE_DIR) / "content/scenes" / file,
                               root / "scenes" / file);
  }
  // A scene with nothing in it but a marker, to arrive in.
  void stubScene(const std::string& name) {
    write("scenes/" + name + ".json", R"({"objects":[{"name":"arrived"}]})");
  }
  // The settings of the links, as the content's settings file would give them.
  void useLinks(const std::string& json) {
    write("settings.json", json);
    settings = Settings::load(root / "settings.json", base / "none.json", log);
  }

  Engine& engine() {
    if (!engine_) {
      engine_ = std::make_unique<Engine>(EngineServices{log, clock, store, audio, device, registry,
                                                        ContentPaths{root, root / "sounds"}});
      engine_->setService<AdSdk>(&ads);
      engine_->setService<AdSettings>(&adSettings);
      engine_->setService<Settings>(&settings);
    }
    return *engine_;
  }
  bool load(const std::string& scene) {
    bool ok = engine().loadSceneNow(scene);
    EXPECT_TRUE(ok) << engine().lastError();
    ads.settle();
    return ok;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine().frame();
      ads.settle();
    }
  }
  GameObject& object(const std::string& name) {
    GameObject* o = engine().scene()->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  // Presses an object's button as a finger would, at its centre, and runs that frame.
  void tap(const std::string& name) {
    Vec2 p = centreToCanvas(object(name).worldPosition());
    ASSERT_EQ(Engine::buttonFor(engine().hitTest(p)), object(name).get<Button>())
        << "a tap on " << name << " lands elsewhere";
    engine().pointerDown(1, p);
    engine().pointerUp(1, p);
    frames(1);
  }
  long logged(const std::string& line) {
    auto lines = log.lines();
    return std::count(lines.begin(), lines.end(), line);
  }

  std::filesystem::path base;
  std::filesystem::path root;
  // The SDK outlives the engine and its controllers.
  HeadlessAdSdk ads{true};
  Registry registry;
  Log log;
  FixedClock clock;
  RecordingStore store;
  struct Silent : AudioOut {
    void playOneShot(const std::string&) override {}
    void startLoop(int, const std::string&) override {}
    void stopLoop(int) override {}
    void setPaused(bool) override {}
  } audio;
  TestDevice device;
  AdSettings adSettings;
  Settings settings;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace fv::flowtest
