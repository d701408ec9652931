#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"

namespace fv {

// A picture tinted by a colour; what images and sprites share.
class TintedPicture : public Component {
 public:
  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture);
  Color color() const { return color_; }
  void setColor(Color c);

 private:
  std::string picture_;
  Color color_{};
};

// A picture on an object's box, tinted by a colour. With no picture, the box is filled with
// the colour (a plain background).
class Image : public TintedPicture {};

// A sprite with a material colour; drawn like an image.
class SpriteRenderer : public TintedPicture {};

enum class TextAlign { Left, Center, Right };

// Text wrapped inside the object's box.
class Label : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  Color color() const { return color_; }
  void setColor(Color c);
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  TextAlign align() const { return align_; }
  void setAlign(TextAlign a);

 private:
  std::string text_;
  Color color_{0, 0, 0, 1};
  float fontSize_ = 28;
  TextAlign align_ = TextAlign::Center;
};

// A list of listeners that an event calls in order. Listeners added while it runs wait for the
// next call.
class Event {
 public:
  using Listener = std::function<void()>;
  // Returns an id for remove().
  int add(Listener listener);
  void remove(int id);
  bool has(int id) const;
  std::size_t count() const { return listeners_.size(); }
  void invoke() const;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 1;
};

// A push button. It fires on release over the same button where the touch began.
class Button : public Component {
 public:
  Event& onClick() { return onClick_; }
  const Event& onClick() const { return onClick_; }
  // The handler names bound in the scene, as written there ("GameManager.Push1R").
  std::vector<std::string>& boundHandlers() { return bound_; }
  const std::vector<std::string>& boundHandlers() const { return bound_; }
  void click() { onClick_.invoke(); }

 private:
  Event onClick_;
  std::vector<std::string> bound_;
};

// An on/off control. Toggles that share a group name keep at most one on.
class Toggle : public Component {
 public:
  bool isOn() const { return on_; }
  void setOn(bool on);
  const std::string& group() const { return group_; }
  void setGroup(std::string g) { group_ = std::move(g); }

 private:
  bool on_ = false;
  std::string group_;
};

// A bar that fills from left to right as its value goes from min to max.
class Slider : public Component {
 public:
  float value() const { return value_; }
  void setValue(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setRange(float min, float max);
  Color fillColor() const { return fill_; }
  void setFillColor(Color c);
  Color backColor() const { return back_; }
  void setBackColor(Color c);

 private:
  float value_ = 0;
  float min_ = 0;
  float max_ = 100;
  Color fill_{1, 0.82f, 0.5f, 1};
  Color back_{0.11f, 0.17f, 0.33f, 1};
};

// A sound source: a clip, a mute flag, one-shot play. A looping source plays its clip for as
// long as its object is shown in the hierarchy.
class SoundSource : public Component {
 public:
  // The source's name in the scene (`Click`), which is what a recording of plays shows.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& clip() const { return clip_; }
  void setClip(std::string c) { clip_ = std::move(c); }
  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  // Plays the clip once over whatever is playing; silent while muted.
  void playOneShot();

 private:
  std::string name_;
  std::string clip_;
  bool mute_ = false;
  bool loop_ = false;
};

// Plays named animation clips on its object; the engine advances them every frame.
class Animation : public Component {
 public:
  const std::vector<std::string>& clips() const { return clips_; }
  void setClips(std::vector<std::string> c) { clips_ = std::move(c); }
  // Starts the clip from its beginning; a clip already playing on this object is replaced.
  void play(const std::string& clip);

 private:
  std::vector<std::string> clips_;
};

// A minimal 2D physics body: the engine applies a requested move at its next physics step and
// moves the object by its velocity.
class Body2D : public Component {
 public:
  // World units (canvas units / pixels per unit), see Engine::screenToWorld.
  void movePosition(Vec2 world) {
    pendingMove_ = world;
    hasMove_ = true;
  }
  Vec2 velocity() const { return velocity_; }
  void setVelocity(Vec2 v) { velocity_ = v; }
  // Applies the pending move, then the velocity over dt seconds.
  void physicsStep(float dt);

 private:
  Vec2 pendingMove_{};
  bool hasMove_ = false;
  Vec2 velocity_{};
};

}  // namespace fv
