/*
 * Picks the language once, when the object starts, and writes that language's scene-set strings
 * into the picture and label components found on the same object.
 */
#include "ui/localize_text.h"

#include <memory>

#include "engine/components.h"
#include "engine/engine.h"

namespace fv {

const BehaviourInfo& LocalizeText::describe() {
  static const BehaviourInfo info{
      "LocalizeText",
      [] { return std::make_unique<LocalizeText>(); },
      {},
      {FV_FIELD(LocalizeText, m_image_jp), FV_FIELD(LocalizeText, m_image_en),
       FV_FIELD(LocalizeText, m_text_jp), FV_FIELD(LocalizeText, m_text_en)},
      {}};
  return info;
}

void LocalizeText::start() {
  SetLanguageUI();
}

void LocalizeText::SetLanguageUI() {
  Image* image = owner().get<Image>();
  // The sprite is looked up only when there is no Image, so an object carrying both has its Image
  // changed and its SpriteRenderer left as it was.
  SpriteRenderer* sprite = image ? nullptr : owner().get<SpriteRenderer>();
  Label* label = owner().get<Label>();
  const bool japanese = engine().device().languageIsJapanese();

  // An empty field is shown as it is: no picture, or no words. There is no fallback.
  const std::string& picture = japanese ? m_image_jp : m_image_en;
  if (image)
    image->setPicture(picture);
  else if (sprite)
    sprite->setPicture(picture);
  if (label) label->setText(japanese ? m_text_jp : m_text_en);
}

}  // namespace fv
