/*
 * Handles the sound and music switches. Both sound handlers flip the current mute flags instead of
 * setting them, so they must be pressed in turn; swapping the two buttons keeps that order.
 */
#include "game/game_manager.h"

namespace fv {

namespace {
// Both switches invert every effect source's mute flag, in this order.
void invertMutes(GameManager& gm) {
  for (SoundSource* s :
       {gm.Click, gm.Locked, gm.Door, gm.Item, gm.Slide, gm.Unlock, gm.Acc, gm.Paper, gm.Cabi,
        gm.Tap, gm.Bite1, gm.Bite2, gm.Water, gm.Cloth, gm.Lever})
    s->setMute(!s->mute());
}
}  // namespace

void GameManager::Audiostop() {
  invertMutes(*this);
  mutebtn->setActive(false);
  unmutebtn->setActive(true);
}

void GameManager::Audiostart() {
  invertMutes(*this);
  unmutebtn->setActive(false);
  mutebtn->setActive(true);
}

void GameManager::PushBGMoff() {
  // Music is switched by hiding BGMPanel, and no mute flag is touched.
  BGMPanel->setActive(false);
  BGMonbtn->setActive(true);
  BGMoffbtn->setActive(false);
}

void GameManager::PushBGMon() {
  BGMPanel->setActive(true);
  BGMonbtn->setActive(false);
  BGMoffbtn->setActive(true);
}

}  // namespace fv
