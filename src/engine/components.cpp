/*
 * Gives the scene components their setters and actions. Setters store the value and call changed()
 * when it may alter the picture, while Event, SoundSource and Animation act at once, the last two
 * through the engine of the owner's scene. Body2D only holds a request until the engine's next
 * physics step.
 */
#include "engine/components.h"

#include <algorithm>

#include "engine/engine.h"

namespace fv {

namespace {
// A colour as it draws: alpha above 1 is opaque, so a fade past 1 changes nothing on screen.
Color drawn(Color c) {
  c.a = std::clamp(c.a, 0.0f, 1.0f);
  return c;
}
}  // namespace

void TintedPicture::setPicture(std::string picture) {
  if (picture_ == picture) return;
  picture_ = std::move(picture);
  changed();
}

void TintedPicture::setColor(Color c) {
  // Compares colours as drawn but stores the raw one: going from alpha 1.5 to 1.2 reports no
  // change, yet color() still returns 1.2 to a running fade.
  const bool visibleChange = drawn(color_) != drawn(c);
  color_ = c;
  if (visibleChange) changed();
}

void Label::setText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  changed();
}

void Label::setColor(Color c) {
  const bool visibleChange = drawn(color_) != drawn(c);
  color_ = c;
  if (visibleChange) changed();
}

void Label::setFontSize(float size) {
  fontSize_ = size;
  changed();
}

void Label::setAlign(TextAlign a) {
  align_ = a;
  changed();
}

// Ids count up and are not reused, so removing a stale id cannot hit a newer listener.
int Event::add(Listener listener) {
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Event::remove(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool Event::has(int id) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [id](const auto& l) { return l.first == id; });
}

void Event::invoke() const {
  // A listener may add or remove listeners; this call runs the ones there were when it began.
  auto snapshot = listeners_;
  // The has() check skips a listener that an earlier one removed during this same call.
  for (const auto& [id, fn] : snapshot)
    if (has(id)) fn();
}

void Toggle::setOn(bool on) {
  if (on_ == on) return;
  on_ = on;
  changed();
  if (!on || group_.empty()) return;
  // Turning one toggle of a group on turns the others of the group off.
  for (GameObject* o : owner().scene().allObjects())
    for (Toggle* t : o->getAll<Toggle>())
      if (t != this && t->group_ == group_ && t->on_) {
        // Set directly rather than through setOn(), since turning a toggle off needs no pass over
        // the group.
        t->on_ = false;
        t->changed();
      }
}

void Slider::setValue(float v) {
  // Clamping comes before the comparison: in the range 0 to 100, a second setValue(130) is 100
  // again and reports nothing. min_ must not exceed max_.
  v = std::clamp(v, min_, max_);
  if (value_ == v) return;
  value_ = v;
  changed();
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max;
  value_ = std::clamp(value_, min_, max_);
  changed();
}

void Slider::setFillColor(Color c) {
  fill_ = c;
  changed();
}

void Slider::setBackColor(Color c) {
  back_ = c;
  changed();
}

void SoundSource::playOneShot() {
  if (mute_) return;
  Engine* e = owner().scene().engine();
  if (!e) return;
  // Recorded only after the mute check, so muted plays leave no record.
  e->recordSound(name_);
  e->audio().playOneShot(clip_);
}

void Animation::play(const std::string& clip) {
  Engine* e = owner().scene().engine();
  if (!e) return;
  std::string error;
  if (!e->animations().play(*this, clip, e->time(), error))
    e->log().write("animation on '" + owner().name() + "': " + error);
}

void Body2D::physicsStep(float dt) {
  GameObject& o = owner();
  // A pending move replaces the velocity for this step. At 3 world units a second and dt 1/60, the
  // other branch moves the object 5 canvas units.
  if (hasMove_) {
    o.setWorldPosition(pendingMove_ * kPixelsPerUnit);
    hasMove_ = false;
  } else if (velocity_.x != 0 || velocity_.y != 0) {
    o.setWorldPosition(o.worldPosition() + velocity_ * (kPixelsPerUnit * dt));
  }
}

}  // namespace fv
