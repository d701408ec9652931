#include "save/store_service.h"

#include <cstddef>
#include <string>

namespace fv {

namespace {

// Calls `visit(object, path)` for every marked object below and including `object`, building
// each path from its parent's instead of walking up from every object.
template <class Object, class Visit>
void forEachMarked(Object& object, std::string& path, const Visit& visit) {
  const std::size_t parentLength = path.size();
  if (parentLength != 0) path += '/';
  path += object.name();
  if (object.autoSaved()) visit(object, path);
  for (const auto& child : object.children()) forEachMarked(*child, path, visit);
  path.resize(parentLength);
}

}  // namespace

StoreService::StoreService(SaveStore& store) : store_(store) {}

void StoreService::saveBool(const std::string& key, bool value) {
  store_.saveBool(key, value);
}

bool StoreService::loadBool(const std::string& key, bool fallback) {
  return store_.loadBool(key, fallback);
}

bool StoreService::hasKey(const std::string& key) {
  return store_.hasKey(key);
}

void StoreService::deleteFile(const std::string& name) {
  store_.deleteFile(name);
}

void StoreService::autoSaveNow() {
  if (current_) store_.saveSceneState(current_->name(), capture(*current_));
}

std::string StoreService::defaultFileName() const {
  return SaveStore::defaultFileName();
}

bool StoreService::cannotSave() {
  return store_.writePending() || store_.savingToTheSide();
}

bool StoreService::damagedSetAside() {
  return store_.damagedSetAside();
}

SaveStore::ObjectStates StoreService::capture(const Scene& scene) {
  SaveStore::ObjectStates states;
  std::string path;
  forEachMarked(scene.root(), path, [&](const GameObject& object, const std::string& p) {
    states.insert_or_assign(p, object.activeSelf());
  });
  return states;
}

void StoreService::restore(Scene& scene) {
  current_ = &scene;
  const SaveStore::ObjectStates* stored = store_.sceneState(scene.name());
  if (!stored) return;
  // A copy: showing an object may run a behaviour that saves this scene again meanwhile.
  const SaveStore::ObjectStates saved = *stored;
  std::string path;
  forEachMarked(scene.root(), path, [&](GameObject& object, const std::string& p) {
    if (const auto it = saved.find(p); it != saved.end()) object.setActive(it->second);
  });
}

void StoreService::autoSaveIfChanged(Scene& scene) {
  // Compared in place first, without building a map; the store compares again (and writes
  // nothing when equal), which settles scenes where two marked objects share a path.
  if (const SaveStore::ObjectStates* saved = store_.sceneState(scene.name());
      saved && !store_.writePending()) {
    std::size_t matched = 0;
    bool same = true;
    std::string path;
    forEachMarked(scene.root(), path, [&](const GameObject& object, const std::string& p) {
      if (!same) return;
      const auto it = saved->find(p);
      same = it != saved->end() && it->second == object.activeSelf();
      ++matched;
    });
    if (same && matched == saved->size()) return;
  }
  store_.saveSceneState(scene.name(), capture(scene));
}

}  // namespace fv
