#include "ui/double_click_button.h"

#include <memory>

#include "engine/engine.h"

namespace fv {

const BehaviourInfo& DoubleClickButton::describe() {
  // DoubleClicked is not offered as a handler: the component hooks it up itself, and binding it
  // in the scene as well would run it twice on every click.
  static const BehaviourInfo info{
      "DoubleClickButton",
      [] { return std::make_unique<DoubleClickButton>(); },
      {},
      {FV_FIELD(DoubleClickButton, doubleClickTime), FV_FIELD(DoubleClickButton, OnDoubleClick)},
      {}};
  return info;
}

void DoubleClickButton::onEnable() {
  if (hooked_) return;
  Button* button = owner().get<Button>();
  if (!button) return;
  hooked_ = button;
  listenerId_ = button->onClick().add([this] { DoubleClicked(); });
}

void DoubleClickButton::onDisable() {
  if (!hooked_) return;
  hooked_->onClick().remove(listenerId_);
  hooked_ = nullptr;
  listenerId_ = 0;
}

void DoubleClickButton::DoubleClicked() {
  const float t = static_cast<float>(engine().time());
  if (t - lastClickTime < doubleClickTime) {
    OnDoubleClick.invoke();
    return;
  }
  lastClickTime = t;
}

}  // namespace fv
