#include "scenes/save_notice.h"

#include <memory>

#include "engine/engine.h"

namespace fv {

namespace {

// How long a notice stays up unless it is tapped.
constexpr double kShownSeconds = 6.0;

}  // namespace

const BehaviourInfo& SaveNotice::describe() {
  static const BehaviourInfo info{
      "SaveNotice",
      [] { return std::make_unique<SaveNotice>(); },
      {FV_HANDLER(SaveNotice, PushsaveNoticeClose)},
      {FV_FIELD(SaveNotice, saveNoticePanel), FV_FIELD(SaveNotice, saveNoticeText),
       FV_FIELD(SaveNotice, m_unsaved_en), FV_FIELD(SaveNotice, m_unsaved_jp),
       FV_FIELD(SaveNotice, m_setAside_en), FV_FIELD(SaveNotice, m_setAside_jp)},
      {}};
  return info;
}

void SaveNotice::update() {
  if (closesAt_ >= 0) {
    if (engine().time() >= closesAt_) PushsaveNoticeClose();
    return;
  }
  KeyStore& store = engine().store();
  // The damaged file first: it explains why the game starts from an older point.
  if (store.damagedSetAside() && store.firstNotice("setAside"))
    show(m_setAside_en, m_setAside_jp);
  else if (store.cannotSave() && store.firstNotice("unsaved"))
    show(m_unsaved_en, m_unsaved_jp);
}

void SaveNotice::show(const std::string& english, const std::string& japanese) {
  saveNoticeText->setText(engine().device().languageIsJapanese() ? japanese : english);
  saveNoticePanel->setActive(true);
  closesAt_ = engine().time() + kShownSeconds;
}

void SaveNotice::PushsaveNoticeClose() {
  saveNoticePanel->setActive(false);
  closesAt_ = -1;
}

}  // namespace fv
