/*
 * Handles the menu's buttons: the links go through the shared settings lookup, while going back
 * requests the title, saves and removes the banner.
 */
#include "scenes/menu/menu_manager.h"

#include <memory>

#include "engine/engine.h"
#include "scenes/links.h"

namespace fv {

const BehaviourInfo& MenuManager::describe() {
  // Built on the first call and kept until the program ends, so the reference given to the
  // registry and returned by info() stays valid.
  static const BehaviourInfo info{
      "MenuManager",
      [] { return std::make_unique<MenuManager>(); },
      {FV_HANDLER(MenuManager, PushbackBtn), FV_HANDLER(MenuManager, PushwebBtn),
       FV_HANDLER(MenuManager, PushprivacyBtn), FV_HANDLER(MenuManager, Pushmore)},
      {FV_FIELD(MenuManager, backbtn), FV_OPTIONAL_FIELD(MenuManager, banneradmob)},
      {}};
  return info;
}

void MenuManager::PushbackBtn() {
  engine().requestScene("TitleScene");
  engine().store().autoSaveNow();
  if (banneradmob) banneradmob->Destroybanners();
}

void MenuManager::PushwebBtn() {
  openSettingsLink(engine(), "webUrl");
}

void MenuManager::PushprivacyBtn() {
  openSettingsLink(engine(), "privacyUrl");
}

void MenuManager::Pushmore() {
  openSettingsLink(engine(), "appsUrl");
}

}  // namespace fv
