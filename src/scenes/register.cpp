/*
 * Gives the registry the description of each behaviour listed here, from the title screen to the
 * save notice, one add() call per class.
 */
#include "scenes/register.h"

#include "ads/google_ads1.h"
#include "ads/google_ads2.h"
#include "ads/network_manager.h"
#include "scenes/ending/end_manager.h"
#include "scenes/menu/menu_manager.h"
#include "scenes/opening/open_btn.h"
#include "scenes/save_notice.h"
#include "scenes/title/title_manager2.h"

namespace fv {

void registerSceneFlowBehaviours(Registry& registry) {
  // describe() is static, so registering needs no component object; a factory inside the
  // description makes one later.
  registry.add(TitleManager2::describe());
  registry.add(OpenBtn::describe());
  registry.add(OpenText::describe());
  registry.add(Fadein::describe());
  registry.add(EndManager::describe());
  registry.add(Endfade::describe());
  registry.add(MenuManager::describe());
  registry.add(GoogleAds1::describe());
  registry.add(GoogleAds2::describe());
  registry.add(NetworkManager::describe());
  registry.add(SaveNotice::describe());
}

}  // namespace fv
