#include "save/store_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "save_fixture.h"

namespace fv {
namespace {

using test::FaultyOps;
using test::Op;
using test::TempDir;
using test::writeText;

GameObject& add(Scene& scene, GameObject& parent, const std::string& name, bool marked,
                bool active = true) {
  GameObject& object = parent.addChild(std::make_unique<GameObject>(scene, name));
  scene.index(object);
  object.setAutoSaved(marked);
  object.setActive(active);
  return object;
}

// A small main scene as authored: two views, a cabinet and a pot to take, an inventory slot,
// and objects that are not marked for the auto-save.
std::unique_ptr<Scene> authoredScene() {
  auto scene = std::make_unique<Scene>("FROSTVALE");
  GameObject& root = scene->root();
  GameObject& room1 = add(*scene, root, "Room1", true);
  add(*scene, room1, "cabinet", true);
  add(*scene, room1, "pot", true);
  GameObject& room2 = add(*scene, root, "Room2", true, false);
  add(*scene, room2, "door", true);
  add(*scene, root, "Item", false);
  GameObject& bar = add(*scene, root, "ItemBar", false);
  add(*scene, bar, "pot_item", true, false);
  return scene;
}

// What the player has done in the scene: opened the cabinet, taken the pot, moved to Room2.
void play(Scene& scene) {
  scene.find("cabinet")->setActive(false);
  scene.find("pot")->setActive(false);
  scene.find("pot_item")->setActive(true);
  scene.find("Room1")->setActive(false);
  scene.find("Room2")->setActive(true);
}

// Each marked object is recorded under its path with its own flag, even below a hidden parent.
TEST(StoreService, CaptureRecordsEveryMarkedObjectByPath) {
  auto scene = authoredScene();
  const SaveStore::ObjectStates expected{
      {"Canvas/Room1", true},  {"Canvas/Room1/cabinet", true}, {"Canvas/Room1/pot", true},
      {"Canvas/Room2", false}, {"Canvas/Room2/door", true},    {"Canvas/ItemBar/pot_item", false},
  };
  EXPECT_EQ(StoreService::capture(*scene), expected);
  EXPECT_EQ(scene->find("pot_item")->path(), "Canvas/ItemBar/pot_item");
}

// Leaving the scene records what the player changed; the next load of the scene, in a later
// run, puts it back and leaves unmarked objects as authored.
TEST(StoreService, AutoSaveNowIsPutBackWhenTheSceneLoadsAgain) {
  TempDir dir;
  {
    Log log;
    SaveStore store(dir.path(), log);
    StoreService service(store);
    auto scene = authoredScene();
    service.setCurrentScene(scene.get());
    play(*scene);
    scene->find("Item")->setActive(false);
    service.autoSaveNow();
  }
  Log log;
  SaveStore store(dir.path(), log);
  StoreService service(store);
  auto scene = authoredScene();
  service.restore(*scene);
  auto played = authoredScene();
  play(*played);
  EXPECT_EQ(StoreService::capture(*scene), StoreService::capture(*played));
  EXPECT_TRUE(scene->find("Item")->activeSelf());
  EXPECT_EQ(service.currentScene(), scene.get());
  EXPECT_TRUE(log.lines().empty());
}

// A file from another version of the scene: paths it lacks are ignored, marked objects it does
// not name keep the scene's state, and unmarked objects are never touched.
TEST(StoreService, RestoreAppliesOnlyToMarkedObjectsItNames) {
  TempDir dir;
  writeText(dir.path() / "SaveFile.sav", R"({"format": 1, "scenes": {
      "FROSTVALE": {"Canvas/Gone": false, "Canvas/Item": false, "Canvas/Room1/pot": false},
      "CLEAR": {"Canvas/Room1/cabinet": false}}})");
  Log log;
  SaveStore store(dir.path(), log);
  StoreService service(store);
  auto scene = authoredScene();
  service.restore(*scene);
  EXPECT_FALSE(scene->find("pot")->activeSelf());
  EXPECT_TRUE(scene->find("cabinet")->activeSelf());
  EXPECT_TRUE(scene->find("Item")->activeSelf());
  EXPECT_TRUE(scene->find("Room1")->activeSelf());
}

// The per-frame auto-save writes only when a marked object's flag differs from the file.
TEST(StoreService, AutoSaveIfChangedWritesOnlyChanges) {
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  StoreService service(store);
  auto scene = authoredScene();
  service.autoSaveIfChanged(*scene);
  EXPECT_EQ(ops.calls(Op::CreateNew), 1);
  service.autoSaveIfChanged(*scene);
  scene->find("Item")->setActive(false);
  service.autoSaveIfChanged(*scene);
  EXPECT_EQ(ops.calls(Op::CreateNew), 1);
  scene->find("pot")->setActive(false);
  service.autoSaveIfChanged(*scene);
  EXPECT_EQ(ops.calls(Op::CreateNew), 2);
  EXPECT_FALSE(store.sceneState("FROSTVALE")->at("Canvas/Room1/pot"));
}

// The game's view of the store: keys, the default file's name, and a new game that leaves no
// key and no object state, so the next load shows the scene as authored.
TEST(StoreService, KeyStoreOperationsAndNewGame) {
  TempDir dir;
  Log log;
  FaultyOps ops;
  SaveStore store(dir.path(), log, ops);
  StoreService service(store);
  KeyStore& keys = service;
  EXPECT_EQ(keys.defaultFileName(), "SaveFile.sav");
  keys.autoSaveNow();
  EXPECT_EQ(ops.calls(Op::CreateNew), 0);

  keys.saveBool("Gotgamestart", true);
  EXPECT_TRUE(keys.hasKey("Gotgamestart"));
  EXPECT_TRUE(keys.loadBool("Gotgamestart", false));
  EXPECT_FALSE(keys.loadBool("Gotdollar", false));
  auto scene = authoredScene();
  service.setCurrentScene(scene.get());
  play(*scene);
  keys.autoSaveNow();

  keys.deleteFile(keys.defaultFileName());
  EXPECT_FALSE(keys.hasKey("Gotgamestart"));
  auto next = authoredScene();
  service.restore(*next);
  EXPECT_EQ(StoreService::capture(*next), StoreService::capture(*authoredScene()));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace fv
