#pragma once

#include "ads/google_ads2.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "scenes/per_frame_fade.h"

namespace fv {

// The ending scene: open the door, walk through it, take the dollar into the scene's one-slot
// bar, and go back to the title.
class EndManager : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;

  void Pushendoor1();
  void Pushtoending();
  void Pushgetdollar();
  // Selects the dollar's slot.
  void Dollaritem();
  // Opens the dollar's close-up.
  void DollaritemD();
  void closeitem();
  // Leaves for the title: the load request, then the auto-save of this scene, then the banner.
  void PushbackBtn();

  GameObject* Clearpanel1 = nullptr;
  GameObject* Clearpanel2 = nullptr;
  GameObject* getdollar = nullptr;
  GameObject* dollarBig = nullptr;
  GameObject* dollar_item = nullptr;
  GameObject* enddoor1 = nullptr;
  GameObject* enddoor2 = nullptr;
  GameObject* toending = nullptr;
  // A slot toggle of the bar that no handler uses.
  Toggle* emptytoggle = nullptr;
  Toggle* dollartoggle = nullptr;

 private:
  // The scene's banner controller, if the scene has one.
  GoogleAds2* banneradmob = nullptr;
};

// Fades an image in, one step a frame: transparent in its first frame, then 0.005 more alpha
// each frame, never capped (above 1 draws opaque).
class Endfade : public PerFrameFade<Image> {
 public:
  Endfade() : PerFrameFade(0.005f, "an image") {}
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
};

}  // namespace fv
