#pragma once

#include "ads/google_ads2.h"
#include "engine/behaviour.h"

namespace fv {

// The in-game menu's own handlers: back to the title, and the three links.
class MenuManager : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }

  // Leaves for the title: the load request, then the auto-save of the main scene as the player
  // leaves it, then the banner.
  void PushbackBtn();
  void PushwebBtn();
  void PushprivacyBtn();
  void Pushmore();

  // The menu's back button; no handler uses it.
  GameObject* backbtn = nullptr;

 private:
  // The main scene's banner controller, if the scene has one.
  GoogleAds2* banneradmob = nullptr;
};

}  // namespace fv
