#pragma once

#include <vector>

#include "engine/behaviour.h"

namespace fv {

// Shows the player what can be tapped: a finger held still on the view outlines, for a moment,
// every shown button of what it is held on (the view, or the close-up or panel over it) and of
// the inventory bar. The hold itself taps nothing.
class HotspotOutline : public Behaviour {
 public:
  // How long the outlines stay, in seconds of game time.
  static constexpr double kOutlineSeconds = 1.5;

  // The kind as scenes know it: the layers a hold may land in, and the bar.
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;

  // The buttons a hold at this canvas point outlines; empty when the point is not on a view,
  // a close-up or a panel.
  std::vector<GameObject*> buttonsForHold(Vec2 canvasPoint) const;

 private:
  // The parents of the views, the close-ups and the panels: a hold lands on one of their
  // children.
  std::vector<GameObject*> layers;
  // The inventory bar, whose buttons are outlined with every hold.
  GameObject* bar = nullptr;
};

}  // namespace fv
