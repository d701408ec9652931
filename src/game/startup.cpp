/*
 * Prepares the main scene when it starts: clears the per-scene flags and wheel numbers, logs the
 * saved progress, shows what the save calls for, then binds sounds and loads lock answers.
 */
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_manager.h"
#include "game/progress_keys.h"

namespace fv {

void GameManager::start() {
  resetSceneFlags();
  // Saved before the echo, so the log shows Gotgamestart as true.
  engine().store().saveBool("Gotgamestart", true);
  echoProgressKeys();
  KeyStore& store = engine().store();
  openPanel->setActive(!store.hasKey("Gotopening"));
  if (store.hasKey("Gotdollar")) {
    dollar_item->setActive(true);
    // Saved after the echo, so the log still shows the value Gotdollar2 had before this start.
    store.saveBool("Gotdollar2", true);
  }
// FV_WHEEL_SETS applies this to each wheel set, zeroing its Numbers array.
#define FV_ZERO_WHEELS(p, wheels, pictures) std::fill(p##Numbers.begin(), p##Numbers.end(), 0);
  FV_WHEEL_SETS(FV_ZERO_WHEELS)
#undef FV_ZERO_WHEELS
  bindSoundSources();
  loadLockAnswers();
}

void GameManager::resetSceneFlags() {
  gamestart = true;
  for (bool* flag : {&waterset, &potset, &fireset, &flowerset, &pillowset1, &pillowset2, &towelset,
                     &oilset, &tonerset1, &tonerset2, &pink1set, &pink2set, &machinelid, &ateegg,
                     &atebread, &atepasta, &atefruit, &atepudding, &atepotato})
    *flag = false;
}

void GameManager::echoProgressKeys() {
  KeyStore& store = engine().store();
  for (std::string_view key : kStartupEchoKeys)
    engine().log().write(truthText(store.loadBool(std::string(key), false)));
}

// The scene lists the sources in this order; Cloth comes before Water.
void GameManager::bindSoundSources() {
  std::vector<SoundSource*> sources = owner().getAll<SoundSource>();
  SoundSource** byPosition[] = {&Locked, &Click, &Item,  &Unlock, &Door,  &Slide, &Acc,  &Paper,
                                &Cabi,   &Tap,   &Bite1, &Bite2,  &Cloth, &Water, &Lever};
  // Extra sources are ignored, and a position with no source gets null.
  for (std::size_t i = 0; i < std::size(byPosition); ++i)
    *byPosition[i] = i < sources.size() ? sources[i] : nullptr;
}

}  // namespace fv
