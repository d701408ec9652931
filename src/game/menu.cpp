/*
 * Shows and hides menuPanel and hides howto; opening the menu also records Gotmenu in the store.
 */
#include "engine/engine.h"
#include "game/game_manager.h"

namespace fv {

void GameManager::PushsetBtn() {
  menuPanel->setActive(true);
  gotmenu = true;
  engine().store().saveBool("Gotmenu", true);
}

void GameManager::PushcloseBtn() {
  menuPanel->setActive(false);
}

void GameManager::Pushhowto() {
  howto->setActive(false);
}

}  // namespace fv
