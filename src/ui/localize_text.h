#pragma once

#include <string>

#include "engine/behaviour.h"

namespace fv {

// Puts the picture and the text for the device's language on its own object when the scene
// starts: the Japanese ones on a Japanese device, the English ones on every other device.
class LocalizeText : public Behaviour {
 public:
  // The kind as scenes know it: its name and its four scene-set fields.
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;

 private:
  // Sets the object's picture, then its label, from the fields of the chosen language.
  void SetLanguageUI();

  // Picture file names for Japanese, and for English and every other language.
  std::string m_image_jp;
  std::string m_image_en;
  // Label texts for Japanese, and for English and every other language.
  std::string m_text_jp;
  std::string m_text_en;
};

}  // namespace fv
