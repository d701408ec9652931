#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace fv {

class Behaviour;
class Engine;
class GameObject;
class Scene;

// Where a scene file binds handlers to an event, so that tools (the script runner, the checker)
// can ask which button calls which handler.
struct EventBinding {
  GameObject* object;
  std::string event;                  // "onClick" for a button, or a behaviour's event field
  std::vector<std::string> handlers;  // as written in the scene: "GameManager.Push1R"
};

// Something attached to a scene object: a picture, a label, a button, a game behaviour.
class Component {
 public:
  virtual ~Component() = default;
  GameObject& owner() const { return *owner_; }

 protected:
  // Tells the scene that something visible changed, so that the next frame is drawn.
  void changed() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// A named node of a scene: active flag, transform, size, children and components.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  Scene& scene() const { return *scene_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // The names from the root down to this object, joined by '/'.
  std::string path() const;

  bool activeSelf() const { return active_; }
  // Shown in the hierarchy: this object and every parent are active.
  bool activeInHierarchy() const;
  void setActive(bool active);

  Vec2 localPosition() const { return position_; }
  void setLocalPosition(Vec2 p);
  float z() const { return z_; }
  void setZ(float z);
  Vec2 localScale() const { return scale_; }
  void setLocalScale(Vec2 s);
  // Degrees about the z axis, counter-clockwise.
  float rotation() const { return rotation_; }
  void setRotation(float degrees);
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);

  // Position relative to the canvas centre (y up), with every parent's transform applied.
  Vec2 worldPosition() const;
  void setWorldPosition(Vec2 p);
  Vec2 worldScale() const;
  float worldRotation() const;
  // True when the canvas point (relative to the centre, y up) lies inside this object's box.
  bool contains(Vec2 centrePoint) const;

  // Marked in the scene for the save store's auto-save of its shown state.
  bool autoSaved() const { return autoSaved_; }
  void setAutoSaved(bool marked) { autoSaved_ = marked; }
  // Taps pass through this object to whatever lies below it.
  bool tapThrough() const { return tapThrough_; }
  void setTapThrough(bool through) { tapThrough_ = through; }

  GameObject& addChild(std::unique_ptr<GameObject> child);
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  void attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first component of type T on this object, or null.
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }

 private:
  void hierarchyShownChanged(bool wasShown);

  Scene* scene_;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool autoSaved_ = false;
  bool tapThrough_ = false;
  Vec2 position_{};
  float z_ = 0;
  Vec2 scale_{1, 1};
  float rotation_ = 0;
  Vec2 size_{};
};

// A scene: a tree of named objects under one root that covers the canvas.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }

  // The object of this name, or null. With several of the same name, the first in file order.
  GameObject* find(std::string_view name) const;
  // Every object of this name, in file order.
  const std::vector<GameObject*>& findAll(std::string_view name) const;
  // Every object in draw order: depth first, parent before children, siblings in file order.
  std::vector<GameObject*> allObjects() const;
  // Registers an object's name; the loader calls this for each object it builds.
  void index(GameObject& object);

  // Something visible changed since the last frame was drawn.
  void markChanged() { ++revision_; }
  std::uint64_t revision() const { return revision_; }
  // A marked object's shown state changed since the last call.
  void markAutoSaveDirty() { autoSaveDirty_ = true; }
  bool takeAutoSaveDirty() {
    bool d = autoSaveDirty_;
    autoSaveDirty_ = false;
    return d;
  }

  // The behaviours of the scene in scene order (draw order, then component order).
  std::vector<Behaviour*>& behaviours() { return behaviours_; }
  const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
  std::vector<EventBinding>& bindings() { return bindings_; }
  const std::vector<EventBinding>& bindings() const { return bindings_; }

  // The engine running this scene, set while it is loaded.
  Engine* engine() const { return engine_; }
  void setEngine(Engine* engine) { engine_ = engine; }

 private:
  std::string name_;
  std::unique_ptr<GameObject> root_;
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  std::vector<Behaviour*> behaviours_;
  std::vector<EventBinding> bindings_;
  std::uint64_t revision_ = 1;
  bool autoSaveDirty_ = false;
  Engine* engine_ = nullptr;
};

}  // namespace fv
