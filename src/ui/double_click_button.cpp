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

namespace {

// Gaps within this of the window count as the window itself, which does not fire: summed frame
// times drift by far less, and no player clicks this close to the edge on purpose.
constexpr double kSameInstant = 1e-6;

}  // namespace

void DoubleClickButton::DoubleClicked() {
  const double t = engine().time();
  if (t - lastClickTime < doubleClickTime - kSameInstant) {
    OnDoubleClick.invoke();
    return;
  }
  lastClickTime = t;
}

}  // namespace fv
