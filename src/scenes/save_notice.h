#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"

namespace fv {

// A small notice at the top of the screen that tells the player, once a run each, that a
// damaged save file was set aside or that progress cannot be saved right now. It closes when
// tapped, or by itself after a few seconds.
class SaveNotice : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void update() override;

  // Closes the notice.
  void PushsaveNoticeClose();

  // The notice and its words.
  GameObject* saveNoticePanel = nullptr;
  Label* saveNoticeText = nullptr;

 private:
  // Shows one notice's words in the device's language.
  void show(const std::string& english, const std::string& japanese);

  // Words of the two notices.
  std::string m_unsaved_en;
  std::string m_unsaved_jp;
  std::string m_setAside_en;
  std::string m_setAside_jp;
  // When the notice shown now closes by itself; negative while none is shown.
  double closesAt_ = -1;
};

}  // namespace fv
