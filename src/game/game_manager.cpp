#include "game/game_manager.h"

#include <map>

namespace fv {

GameManager::GameManager() = default;

std::array<SoundSource**, 15> GameManager::soundSources() {
  return {&Locked, &Click, &Item,  &Unlock, &Door,  &Slide, &Acc,  &Paper,
          &Cabi,   &Tap,   &Bite1, &Bite2,  &Water, &Cloth, &Lever};
}

const std::vector<std::int32_t>& GameManager::wheelValues(const std::string& prefix) const {
  static const std::vector<std::int32_t> none;
#define FV_WHEEL_VALUES_OF(p, wheels, pictures) \
  if (prefix == #p) return p##Numbers;
  FV_WHEEL_SETS(FV_WHEEL_VALUES_OF)
#undef FV_WHEEL_VALUES_OF
  return none;
}

// The names of the sound sources by position on the controller's object.
static constexpr const char* kSoundSourceOrder[] = {"Locked", "Click", "Item",  "Unlock", "Door",
                                                    "Slide",  "Acc",   "Paper", "Cabi",   "Tap",
                                                    "Bite1",  "Bite2", "Cloth", "Water",  "Lever"};

void GameManager::validate(std::vector<std::string>& problems) const {
  std::vector<SoundSource*> sources = owner().getAll<SoundSource>();
  if (sources.size() < std::size(kSoundSourceOrder)) {
    problems.push_back("needs fifteen sound sources on its object, found " +
                       std::to_string(sources.size()));
    return;
  }
  for (std::size_t i = 0; i < std::size(kSoundSourceOrder); ++i)
    if (sources[i]->name() != kSoundSourceOrder[i])
      problems.push_back("sound source " + std::to_string(i) + " must be " + kSoundSourceOrder[i] +
                         ", found '" + sources[i]->name() + "'");
#define FV_CHECK_WHEEL_SET(p, wheels, pictures)                                                    \
  if (p##Lock.size() != wheels) problems.push_back(#p "Lock must list " #wheels " wheel objects"); \
  if (p##Lockpicture.size() < pictures)                                                            \
    problems.push_back(#p "Lockpicture must list at least " #pictures " pictures");
  FV_WHEEL_SETS(FV_CHECK_WHEEL_SET)
#undef FV_CHECK_WHEEL_SET
}

const BehaviourInfo& GameManager::describe() {
  static const BehaviourInfo info = [] {
    BehaviourInfo i;
    i.name = "GameManager";
    i.create = [] { return std::make_unique<GameManager>(); };
    i.fields = {
        FV_FIELD(GameManager, openPanel),
        FV_FIELD(GameManager, dollar_item),
        FV_FIELD(GameManager, emptytoggle),
        FV_FIELD(GameManager, dollartoggle),
#define FV_WHEEL_FIELDS(p, wheels, pictures) \
  FV_FIELD(GameManager, p##Lock), FV_FIELD(GameManager, p##Lockpicture),
        FV_WHEEL_SETS(FV_WHEEL_FIELDS)
#undef FV_WHEEL_FIELDS
            FV_FIELD(GameManager, gamestart),
        FV_FIELD(GameManager, gotmenu),
        FV_FIELD(GameManager, waterset),
        FV_FIELD(GameManager, potset),
        FV_FIELD(GameManager, fireset),
        FV_FIELD(GameManager, flowerset),
        FV_FIELD(GameManager, pillowset1),
        FV_FIELD(GameManager, pillowset2),
        FV_FIELD(GameManager, towelset),
        FV_FIELD(GameManager, oilset),
        FV_FIELD(GameManager, tonerset1),
        FV_FIELD(GameManager, tonerset2),
        FV_FIELD(GameManager, pink1set),
        FV_FIELD(GameManager, pink2set),
        FV_FIELD(GameManager, machinelid),
        FV_FIELD(GameManager, ateegg),
        FV_FIELD(GameManager, atebread),
        FV_FIELD(GameManager, atepasta),
        FV_FIELD(GameManager, atefruit),
        FV_FIELD(GameManager, atepudding),
        FV_FIELD(GameManager, atepotato),
    };
    return i;
  }();
  return info;
}

}  // namespace fv
