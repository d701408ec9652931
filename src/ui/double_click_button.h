#pragma once

#include "engine/behaviour.h"
#include "engine/components.h"

namespace fv {

// Sits next to a Button and raises its own event when the button is clicked twice within a
// short window. The button's ordinary click listeners still run on every click.
class DoubleClickButton : public Behaviour {
 public:
  // The kind as scenes know it: its name and its scene-set window and event.
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  // Hooks DoubleClicked onto the button's click while the object is shown, and only once.
  void onEnable() override;
  void onDisable() override;

  // Runs on every click: raises OnDoubleClick when this click comes within the window after
  // the last click that did not raise it; otherwise this click becomes that reference.
  void DoubleClicked();

  // The double-click window in seconds. Game time is a double, and so is everything compared
  // with it: in float, clicks 0.3 s apart come out 0.29999995 s apart and fire.
  double doubleClickTime = 0.3;
  // Raised on a double click; its listeners are bound in the scene.
  Event OnDoubleClick;

 private:
  // Game time of the last click that did not raise OnDoubleClick.
  double lastClickTime = 0;
  // The button DoubleClicked is hooked onto, and its listener id there; null when unhooked.
  Button* hooked_ = nullptr;
  int listenerId_ = 0;
};

}  // namespace fv
