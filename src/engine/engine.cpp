/*
 * Runs one scene at a time, one frame at a time. Pointer calls and scene requests are only stored;
 * frame() acts on them at fixed points, so that handlers run against a scene that stays in place
 * until the frame's last step. Presses, outlines, bodies and loops are plain pointers into the
 * scene's objects, which is why activate() empties them all before it replaces the scene. Drawing
 * only reads: drawList() walks the object tree afresh on each call, and revision() tells whether a
 * new drawing is due.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_loader.h"

namespace fv {

// Members are initialised in the order the class declares them: s_ before clips_, time_ before
// routines_, clips_ before animations_. Keep that order, since each later one is built from the
// earlier. The scheduler gets the address of time_ and so follows game time.
Engine::Engine(EngineServices services)
    : s_(std::move(services)),
      routines_(std::make_unique<RoutineScheduler>(&time_)),
      clips_(s_.content.clips()),
      animations_(std::make_unique<AnimationPlayer>(clips_)) {}

Engine::~Engine() {
  // Routines hold pointers into the scene's behaviours: end them first.
  routines_->stopAll();
  scene_.reset();
}

const std::string& Engine::sceneName() const {
  static const std::string none;
  return scene_ ? scene_->name() : none;
}

// One request is kept: a later one in the same frame replaces it.
void Engine::requestScene(std::string name) {
  pending_ = std::move(name);
}

// An earlier request is dropped, or it would replace this scene at the end of the next frame.
bool Engine::loadSceneNow(const std::string& name) {
  pending_.reset();
  return activate(name);
}

LoadResult Engine::build(const std::string& name) {
  LoaderPaths paths{s_.content.scenes(), s_.content.art(), s_.content.sounds(),
                    s_.content.root.filename().string()};
  return loadScene(name, paths, s_.registry, clips_);
}

// Asking again for the same name returns the scene already built. Another name replaces it, and
// pointers into the former scene go stale.
Scene* Engine::preloadScene(const std::string& name) {
  if (!preloaded_ || preloaded_->name() != name) preloaded_ = build(name).scene;
  return preloaded_.get();
}

// Replaces the running scene: builds and binds the new one (or takes the one built ahead),
// lets the store put back what it auto-saved, then starts its behaviours, all before the first
// press.
bool Engine::activate(const std::string& name) {
  LoadResult result;
  if (preloaded_ && preloaded_->name() == name) {
    result.scene = std::move(preloaded_);
  } else {
    result = build(name);
  }
  // Failure returns before anything is torn down, so the scene that was running carries on.
  if (!result.scene) {
    lastError_ = result.errors.empty() ? name + ": could not be loaded" : result.errors.front();
    for (const auto& e : result.errors) s_.log.write(e);
    return false;
  }
  preloaded_.reset();
  // Everything that may point into the old scene goes before the scene itself does. Touches stay:
  // a finger still down is tracked on, but with its press gone its release clicks nothing in the
  // new scene.
  routines_->stopAll();
  tweens_.clear();
  animations_->clear();
  presses_.clear();
  hold_.reset();
  outlined_.clear();
  outlineUntil_ = -1;
  // The audio side knows a loop by its index in loops_, so playing loops must be stopped before
  // the list is emptied and the indices are used again.
  for (std::size_t i = 0; i < loops_.size(); ++i)
    if (loops_[i].second) s_.audio.stopLoop(static_cast<int>(i));
  loops_.clear();
  scene_ = std::move(result.scene);
  scene_->setEngine(this);
  bodies_.clear();
  for (GameObject* o : scene_->allObjects()) {
    for (Body2D* b : o->getAll<Body2D>()) bodies_.push_back(b);
    for (SoundSource* src : o->getAll<SoundSource>())
      if (src->loop()) loops_.emplace_back(src, false);
  }
  ++revisionBias_;

  if (restoreHook_) restoreHook_(*scene_);
  // Taken after the restore, which may change what is shown and so who is enabled and started now.
  // Behaviours on hidden objects stay in the list until a frame finds them shown.
  unstarted_ = scene_->behaviours();
  for (Behaviour* b : scene_->behaviours())
    if (b->owner().activeInHierarchy()) b->onEnable();
  startBehaviours();
  // The result is dropped on purpose: changes made by restoring and starting do not by themselves
  // cause a save in the first frame.
  scene_->takeAutoSaveDirty();
  return true;
}

void Engine::startBehaviours() {
  if (unstarted_.empty()) return;
  // A start may show objects whose behaviours then start in the same pass, in scene order.
  for (std::size_t i = 0; i < unstarted_.size();) {
    Behaviour* b = unstarted_[i];
    if (b->owner().activeInHierarchy()) {
      // Removed and marked before start() runs, so that it cannot be started twice. The search
      // then begins again at the front: with A hidden, B and C waiting, a B that shows A gets A
      // started before C.
      unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(i));
      b->markStarted();
      b->start();
      i = 0;
    } else {
      ++i;
    }
  }
}

void Engine::switchToPending() {
  if (!pending_) return;
  // The request is taken out before the load, because a starting behaviour may ask for another
  // scene; that request then survives and is served at the end of the next frame.
  std::string name = std::move(*pending_);
  pending_.reset();
  if (!activate(name)) s_.log.write("scene '" + name + "' failed to load: " + lastError_);
}

void Engine::frame() {
  delta_ = static_cast<float>(s_.clock.frameSeconds());
  // Time is the sum of whole frames, so fixed steps stay exact: frame n is at n/60 s.
  time_ += static_cast<double>(delta_);
  ++frames_;
  // Without a scene only a pending load is served, and queued input waits.
  if (!scene_) {
    switchToPending();
    return;
  }
  startBehaviours();
  // Physics first, so that what behaviours do this frame (a clamp) is what gets drawn.
  for (Body2D* body : bodies_)
    if (body->owner().activeInHierarchy()) body->physicsStep(delta_);
  dispatchInput();
  advanceHold();
  // The loop runs over its own copy of the list. Whether an object is shown is tested at its turn,
  // so one hidden by an earlier update is skipped in this same frame.
  for (Behaviour* b : std::vector<Behaviour*>(scene_->behaviours()))
    if (b->started() && b->owner().activeInHierarchy()) b->update();
  routines_->resumeDue();
  tweens_.advance(time_);
  animations_->advance(time_);
  // Second pass: objects shown during this frame start before it is drawn, though their first
  // update comes in the next one.
  startBehaviours();
  syncLoops();
  // The mark is taken before the hook is tested, so it is cleared even when no hook is set. Saving
  // precedes the switch, while the changed scene still exists.
  if (scene_->takeAutoSaveDirty() && autoSaveHook_) autoSaveHook_(*scene_);
  switchToPending();
}

// Waiting routines, holds and outlines are not counted here; nextWake() reports them as times.
bool Engine::busy() const {
  return !tweens_.empty() || !animations_->empty() || !queued_.empty() || pending_.has_value();
}

double Engine::nextWake() const {
  double wake = routines_->nextWake();
  // A negative wake means that nothing waits yet, so the first deadline replaces it; a plain
  // minimum would keep the -1. With no routine and a hold begun at 2.0 s the answer is 2.5.
  auto earlier = [&](double t) { wake = wake < 0 ? t : std::min(wake, t); };
  if (hold_) earlier(hold_->began + kHoldSeconds);
  if (outlineUntil_ >= 0) earlier(outlineUntil_);
  return wake;
}

// Game time is a sum of frame steps, so a deadline counts as reached a hair early.
constexpr double kTimeEpsilon = 1e-6;

void Engine::advanceHold() {
  if (outlineUntil_ >= 0 && time_ >= outlineUntil_ - kTimeEpsilon) {
    outlined_.clear();
    outlineUntil_ = -1;
    scene_->markChanged();
  }
  if (!hold_ || time_ < hold_->began + kHoldSeconds - kTimeEpsilon) return;
  // Copied and cleared before the handler is called, so one touch makes at most one hold. If the
  // handler declines, the press is left as it was and its release can still click.
  Hold held = *hold_;
  hold_.reset();
  if (!holdHandler_ || !holdHandler_(held.start)) return;
  for (Press& p : presses_)
    if (p.id == held.id) p.button = nullptr;
}

void Engine::showOutlines(std::vector<GameObject*> objects, double seconds) {
  outlined_ = std::move(objects);
  outlineUntil_ = time_ + seconds;
  // Raises the revision, so that the outlines appear even on a still screen.
  if (scene_) scene_->markChanged();
}

bool Engine::outlined(const GameObject* object) const {
  return std::find(outlined_.begin(), outlined_.end(), object) != outlined_.end();
}

// Events wait for the next frame, so clicks run inside it, and a tap that begins and ends between
// two frames still counts.
void Engine::pointerDown(int id, Vec2 p) {
  queued_.push_back({PointerEvent::Down, id, p});
}
void Engine::pointerMove(int id, Vec2 p) {
  queued_.push_back({PointerEvent::Move, id, p});
}
void Engine::pointerUp(int id, Vec2 p) {
  queued_.push_back({PointerEvent::Up, id, p});
}

void Engine::dispatchInput() {
  // Last frame's lifted fingers are gone; the others are still unless they move now.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

  // The queue is emptied first: events added by a click's listeners wait for the next frame.
  auto events = std::move(queued_);
  queued_.clear();
  for (const PointerEvent& e : events) {
    auto touch = std::find_if(touches_.begin(), touches_.end(),
                              [&](const Touch& t) { return t.id == e.id; });
    switch (e.kind) {
      case PointerEvent::Down: {
        if (touch == touches_.end()) touches_.push_back(Touch{e.id, e.point, TouchPhase::Began});
        std::erase_if(presses_, [&](const Press& p) { return p.id == e.id; });
        // A touch on nothing is recorded too, with a null button. The erase above keeps one press
        // for each finger.
        presses_.push_back({e.id, buttonFor(hitTest(e.point))});
        // Only a lone finger can become a hold.
        if (touches_.size() == 1)
          hold_ = Hold{e.id, e.point, time_};
        else
          hold_.reset();
        break;
      }
      case PointerEvent::Move:
        // Distance is measured from where the finger went down, so slow drift adds up: (10, 20)
        // away is about 22.4 and keeps the hold, (20, 20) is about 28.3 and ends it.
        if (hold_ && hold_->id == e.id &&
            std::hypot(e.point.x - hold_->start.x, e.point.y - hold_->start.y) > kHoldSlop)
          hold_.reset();
        if (touch != touches_.end()) {
          touch->position = e.point;
          // A finger that lands and moves within one frame still reads as Began, so its start is
          // not missed.
          if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        break;
      case PointerEvent::Up: {
        if (touch != touches_.end()) {
          touch->position = e.point;
          touch->phase = TouchPhase::Ended;
        }
        if (hold_ && hold_->id == e.id) hold_.reset();
        auto press = std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.id == e.id; });
        if (press == presses_.end()) break;
        Button* pressed = press->button;
        // Taken off the list before click(), because a listener that loads a scene at once clears
        // presses_ and would leave the iterator dangling.
        presses_.erase(press);
        // A button fires on release over the same button where the touch began.
        if (pressed && buttonFor(hitTest(e.point)) == pressed) pressed->click();
        break;
      }
    }
    if (!scene_) return;
  }
}

GameObject* Engine::hitTest(Vec2 canvasPoint) const {
  if (!scene_) return nullptr;
  Vec2 p = canvasToCentre(canvasPoint);
  auto all = scene_->allObjects();
  // Searched from the end, so the object later in scene order wins. An image without a button
  // still stops the tap from reaching what lies beneath it.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    if (o->tapThrough() || !o->activeInHierarchy()) continue;
    if (!o->get<Image>() && !o->get<Button>() && !o->get<SpriteRenderer>()) continue;
    if (o->contains(p)) return o;
  }
  return nullptr;
}

Button* Engine::buttonFor(GameObject* hit) {
  // Climbing the parents lets a picture inside a button press that button.
  for (GameObject* o = hit; o; o = o->parent())
    if (auto* b = o->get<Button>()) return b;
  return nullptr;
}

void Engine::syncLoops() {
  // A looping source plays exactly while its object is shown.
  for (std::size_t i = 0; i < loops_.size(); ++i) {
    auto& [source, playing] = loops_[i];
    bool shown = source->owner().activeInHierarchy() && !source->mute();
    // Audio is called only when the state changes. Muting counts as hiding, so unmuting starts the
    // loop again.
    if (shown == playing) continue;
    if (shown)
      s_.audio.startLoop(static_cast<int>(i), source->clip());
    else
      s_.audio.stopLoop(static_cast<int>(i));
    playing = shown;
  }
}

std::uint64_t Engine::revision() const {
  // The count of loads sits from bit 40 up, so a new scene whose own count is low still gives a
  // new revision: 5 in the first scene is 2^40 + 5, and the second starts from 2^41.
  return (scene_ ? scene_->revision() : 0) + (revisionBias_ << 40);
}

Vec2 Engine::screenToWorld(Vec2 canvasPoint) {
  Vec2 c = canvasToCentre(canvasPoint);
  // A point 250 units right of the centre and 100 above it becomes (2.5, 1).
  return {c.x / kPixelsPerUnit, c.y / kPixelsPerUnit};
}

namespace {

// A colour as it draws: alpha above 1 is opaque.
Color visible(Color c) {
  c.a = std::clamp(c.a, 0.0f, 1.0f);
  return c;
}

}  // namespace

DrawList Engine::drawList() const {
  DrawList out;
  if (!scene_) return out;
  std::vector<GameObject*> stack{&scene_->root()};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Skipping a hidden object skips its whole subtree, since its children are never pushed.
    if (!o->activeSelf()) continue;
    Vec2 scale = o->worldScale();
    DrawItem base;
    base.centre = centreToCanvas(o->worldPosition());
    base.size = {o->size().x * std::abs(scale.x), o->size().y * std::abs(scale.y)};
    base.rotation = o->worldRotation();
    auto addPicture = [&](const std::string& picture, Color color) {
      color = visible(color);
      if (color.a <= 0) return;
      DrawItem d = base;
      d.kind = picture.empty() ? DrawItem::Kind::Fill : DrawItem::Kind::Picture;
      d.picture = picture;
      d.color = color;
      out.push_back(std::move(d));
    };
    if (auto* img = o->get<Image>()) addPicture(img->picture(), img->color());
    // Unlike an image, a sprite without a picture draws nothing rather than a filled box.
    if (auto* spr = o->get<SpriteRenderer>(); spr && !spr->picture().empty())
      addPicture(spr->picture(), spr->color());
    if (auto* sl = o->get<Slider>()) {
      addPicture({}, sl->backColor());
      float range = sl->maxValue() - sl->minValue();
      // An empty range gives an empty bar instead of a division by zero.
      float f = range > 0 ? (sl->value() - sl->minValue()) / range : 0;
      if (f > 0) {
        DrawItem d = base;
        d.kind = DrawItem::Kind::Fill;
        d.color = visible(sl->fillColor());
        float full = d.size.x;
        d.size.x = full * f;
        // Keeps the left edge in place: a bar 200 wide centred at 300 and a quarter full is 50
        // wide with its centre at 225, so it covers 200 to 250.
        d.centre.x = base.centre.x - full / 2 + d.size.x / 2;
        out.push_back(std::move(d));
      }
    }
    if (auto* lbl = o->get<Label>(); lbl && !lbl->text().empty()) {
      Color c = visible(lbl->color());
      if (c.a > 0) {
        DrawItem d = base;
        d.kind = DrawItem::Kind::Text;
        d.text = lbl->text();
        d.color = c;
        d.fontSize = lbl->fontSize() * std::abs(scale.y);
        d.align = lbl->align();
        out.push_back(std::move(d));
      }
    }
    const auto& kids = o->children();
    // Pushed in reverse, so the first child is popped first: parents draw before children, and
    // later siblings over earlier ones.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
  // Outlines go over everything, so that a hotspot under a picture still shows where it is.
  for (const GameObject* o : outlined_)
    if (o->activeInHierarchy()) addOutline(*o, out);
  return out;
}

// Four bars along the edges of the object's box, turned with it: plain fills, which every
// painter already draws.
void Engine::addOutline(const GameObject& o, DrawList& out) const {
  constexpr float kThickness = 6.0f;
  constexpr Color kLamp{1.0f, 0.82f, 0.5f, 1.0f};  // lamp light, #ffd27f
  Vec2 scale = o.worldScale();
  Vec2 size{o.size().x * std::abs(scale.x), o.size().y * std::abs(scale.y)};
  float rotation = o.worldRotation();
  Vec2 centre = o.worldPosition();
  struct Bar {
    Vec2 offset;
    Vec2 size;
  };
  // Bars are centred on the edges and lengthened by one thickness to fill the corners: a box of
  // 100 by 40 gets two of 106 by 6 and two of 6 by 46.
  const Bar bars[] = {
      {{0, size.y / 2}, {size.x + kThickness, kThickness}},
      {{0, -size.y / 2}, {size.x + kThickness, kThickness}},
      {{-size.x / 2, 0}, {kThickness, size.y + kThickness}},
      {{size.x / 2, 0}, {kThickness, size.y + kThickness}},
  };
  for (const Bar& bar : bars) {
    DrawItem d;
    d.kind = DrawItem::Kind::Fill;
    // The offset is turned while y still points up, and only the sum is converted to canvas units.
    d.centre = centreToCanvas(centre + rotated(bar.offset, rotation));
    d.size = bar.size;
    d.rotation = rotation;
    d.color = kLamp;
    out.push_back(std::move(d));
  }
}

}  // namespace fv
