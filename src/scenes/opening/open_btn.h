#pragma once

#include "engine/behaviour.h"
#include "engine/components.h"
#include "scenes/per_frame_fade.h"

namespace fv {

// The opening sequence of a new game: a panel over the main scene that two taps play through,
// and that goes away for good two seconds after the second tap.
class OpenBtn : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void validate(std::vector<std::string>& problems) const override;

  // The first tap: the second picture and the second button.
  void PushopenBtn();
  // The second tap: the last picture plays its clip, and the panel closes two seconds later.
  void PushopenBtn2();
  // Closes the panel after two seconds and records that the opening was seen.
  Routine coroutineA();

  // True once the sequence has finished.
  bool openingdone = false;
  GameObject* openPanel = nullptr;
  GameObject* Opentext = nullptr;
  GameObject* openBtn = nullptr;
  GameObject* openBtn2 = nullptr;
  // The first picture, made invisible at the first tap; it needs an image.
  GameObject* open1 = nullptr;
  GameObject* open2 = nullptr;
  // The last picture, which plays "palmcircle"; it needs an animation.
  GameObject* open3 = nullptr;
  // The animation on this behaviour's own object, taken at start.
  Animation* anim = nullptr;
};

// Fades a text label in, one step a frame: transparent in its first frame, then 0.009 more
// alpha each frame, never capped (above 1 draws opaque).
class OpenText : public PerFrameFade<Label> {
 public:
  OpenText() : PerFrameFade(0.009f, "a label") {}
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
};

// Fades a sprite in, in twenty timed steps, when startFading is called; the sprite is invisible
// from the start.
class Fadein : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void validate(std::vector<std::string>& problems) const override;

  // Starts one run of the fade; two calls run two fades side by side.
  void startFading();
  // Twenty steps of alpha k x 0.05 for k = 1..20, each followed by a 0.05 s wait.
  Routine FadeIn();

 private:
  // The sprite's renderer, taken at start.
  SpriteRenderer* rend = nullptr;
};

}  // namespace fv
