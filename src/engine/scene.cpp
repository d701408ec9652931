/*
 * Keeps a scene as a tree of owned objects, with a name index beside it for lookups. Setters on
 * position, scale, rotation, size and the active flag return early when nothing changes; otherwise
 * they raise the scene's revision, which tells the engine that a new frame is due. World
 * transforms are not cached: each call walks the parent chain. Objects own their children and
 * components, while parent links and the index hold plain pointers into that tree.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/behaviour.h"

namespace fv {

void Component::changed() const {
  // A component that is not attached yet has no owner, and so no scene to tell.
  if (owner_) owner_->scene().markChanged();
}

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  // Must be read before the flag flips, as hierarchyShownChanged compares the state before and
  // after.
  const bool wasShown = activeInHierarchy();
  active_ = active;
  scene_->markChanged();
  if (autoSaved_) scene_->markAutoSaveDirty();
  hierarchyShownChanged(wasShown);
}

// Tells the behaviours below this object that their shown state changed.
void GameObject::hierarchyShownChanged(bool wasShown) {
  const bool shown = activeInHierarchy();
  // Under a hidden parent the flag can flip without changing what is shown, and then no behaviour
  // is told.
  if (shown == wasShown) return;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // An inactive child was hidden before and stays hidden, so its subtree is skipped. The
    // starting object is exempt because its own flag may just have been turned off.
    if (o != this && !o->active_) continue;
    for (const auto& c : o->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) shown ? b->onEnable() : b->onDisable();
    for (const auto& child : o->children_) stack.push_back(child.get());
  }
}

void GameObject::setLocalPosition(Vec2 p) {
  if (position_ == p) return;
  position_ = p;
  scene_->markChanged();
}

void GameObject::setZ(float z) {
  z_ = z;
}

void GameObject::setLocalScale(Vec2 s) {
  if (scale_ == s) return;
  scale_ = s;
  scene_->markChanged();
}

void GameObject::setRotation(float degrees) {
  if (rotation_ == degrees) return;
  rotation_ = degrees;
  scene_->markChanged();
}

void GameObject::setSize(Vec2 s) {
  if (size_ == s) return;
  size_ = s;
  scene_->markChanged();
}

Vec2 GameObject::worldScale() const {
  Vec2 s = scale_;
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->scale_.x, s.y * p->scale_.y};
  return s;
}

float GameObject::worldRotation() const {
  float r = rotation_;
  for (const GameObject* p = parent_; p; p = p->parent_) r += p->rotation_;
  return r;
}

Vec2 GameObject::worldPosition() const {
  if (!parent_) return position_;
  Vec2 ps = parent_->worldScale();
  // With an unrotated parent at (100, 0) scaled by 2, a local (10, 5) becomes (20, 10) and lands
  // at (120, 10).
  Vec2 local{position_.x * ps.x, position_.y * ps.y};
  return parent_->worldPosition() + rotated(local, parent_->worldRotation());
}

void GameObject::setWorldPosition(Vec2 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  // Undoes worldPosition in reverse order: subtract, rotate back, then divide by the scale. An
  // axis scaled to zero cannot be divided, so it gets 0.
  Vec2 rel = rotated(p - parent_->worldPosition(), -parent_->worldRotation());
  Vec2 ps = parent_->worldScale();
  setLocalPosition({ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0});
}

bool GameObject::contains(Vec2 centrePoint) const {
  Vec2 s = worldScale();
  // The absolute value keeps a mirrored object's box positive: width 100 at scale -2 gives a half
  // width of 100. Points on the edge count as inside.
  Vec2 half{size_.x * std::abs(s.x) / 2, size_.y * std::abs(s.y) / 2};
  Vec2 rel = rotated(centrePoint - worldPosition(), -worldRotation());
  return rel.x >= -half.x && rel.x <= half.x && rel.y >= -half.y && rel.y <= half.y;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
}

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::make_unique<GameObject>(*this, "Canvas")) {
  root_->setSize({kCanvasWidth, kCanvasHeight});
  // The root is not built by the loader, so it registers itself here.
  index(*root_);
}

Scene::~Scene() = default;

GameObject* Scene::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end() || it->second.empty()) return nullptr;
  return it->second.front();
}

const std::vector<GameObject*>& Scene::findAll(std::string_view name) const {
  // Gives unknown names an empty list that outlives the call, since a reference is returned.
  static const std::vector<GameObject*> none;
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? none : it->second;
}

void Scene::index(GameObject& object) {
  byName_[object.name()].push_back(&object);
}

std::vector<GameObject*> Scene::allObjects() const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack{root_.get()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const auto& kids = o->children();
    // Pushed in reverse so that the first child is popped first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

}  // namespace fv
