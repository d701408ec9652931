/*
 * Steps the ending forward by showing and hiding scene objects, with each handler leaving the
 * objects ready for the next one. The only progress key it writes says that the dollar was taken,
 * and the title screen looks that key up later. The image fade is separate from the handlers and
 * advances by itself on each update.
 */
#include "scenes/ending/end_manager.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"

namespace fv {

const BehaviourInfo& EndManager::describe() {
  static const BehaviourInfo info{
      "EndManager",
      [] { return std::make_unique<EndManager>(); },
      {FV_HANDLER(EndManager, Pushendoor1), FV_HANDLER(EndManager, Pushtoending),
       FV_HANDLER(EndManager, Pushgetdollar), FV_HANDLER(EndManager, Dollaritem),
       FV_HANDLER(EndManager, DollaritemD), FV_HANDLER(EndManager, closeitem),
       FV_HANDLER(EndManager, PushbackBtn)},
      {FV_OPTIONAL_FIELD(EndManager, banneradmob), FV_FIELD(EndManager, Clearpanel1),
       FV_FIELD(EndManager, Clearpanel2), FV_FIELD(EndManager, getdollar),
       FV_FIELD(EndManager, dollarBig), FV_FIELD(EndManager, dollar_item),
       FV_FIELD(EndManager, enddoor1), FV_FIELD(EndManager, enddoor2),
       FV_FIELD(EndManager, toending), FV_FIELD(EndManager, emptytoggle),
       FV_FIELD(EndManager, dollartoggle)},
      {}};
  return info;
}

void EndManager::start() {
  engine().log().write(truthText(engine().store().loadBool("Gotdollar", false)));
}

void EndManager::Pushendoor1() {
  enddoor1->setActive(false);
  toending->setActive(true);
  enddoor2->setActive(true);
}

void EndManager::Pushtoending() {
  Clearpanel1->setActive(false);
  Clearpanel2->setActive(true);
}

void EndManager::Pushgetdollar() {
  getdollar->setActive(false);
  dollar_item->setActive(true);
  dollarBig->setActive(true);
  // The title tests whether this key exists, not what it holds, so writing it at all is what
  // brings out the badge there.
  engine().store().saveBool("Gotdollar", true);
}

void EndManager::Dollaritem() {
  dollartoggle->setOn(true);
}

void EndManager::DollaritemD() {
  dollarBig->setActive(true);
}

void EndManager::closeitem() {
  dollarBig->setActive(false);
}

void EndManager::PushbackBtn() {
  engine().requestScene("TitleScene");
  // Saves whichever scene the store service still holds as current, so this counts on the request
  // above not having replaced that scene yet.
  engine().store().autoSaveNow();
  if (banneradmob) banneradmob->Destroybanners();
}

// At 0.005 a frame the image needs 200 steps to full alpha: the first update draws 0, the 101st
// about 0.5 and the 201st about 1.
const BehaviourInfo& Endfade::describe() {
  static const BehaviourInfo info{"Endfade",
                                  [] { return std::make_unique<Endfade>(); },
                                  {},
                                  {},
                                  {FV_ROUTINE(Endfade, orikaesiwait)}};
  return info;
}

}  // namespace fv
