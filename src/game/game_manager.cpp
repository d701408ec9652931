/*
 * Gives the controller its description and the lookups that turn names into its members.
 * describe() gathers handlers, timed routines and fields once, and expands the list macros of the
 * headers, so a name added to a list reaches the declaration, the description and the lookup
 * together. Table rows elsewhere carry plain strings; object() and toggle() resolve them to the
 * pointers this controller holds, and apply() runs whole rows that way. Object and toggle pointers
 * start out null, so the rows can run only after the fields are bound.
 */
#include "game/game_manager.h"

#include <map>

#include "engine/engine.h"
#include "game/handler_tables.h"

namespace fv {

GameManager::GameManager() = default;

// Returns the addresses of the pointer fields, not the sources themselves, so a caller can assign
// each field through the array.
std::array<SoundSource**, 15> GameManager::soundSources() {
  return {&Locked, &Click, &Item,  &Unlock, &Door,  &Slide, &Acc,  &Paper,
          &Cabi,   &Tap,   &Bite1, &Bite2,  &Water, &Cloth, &Lever};
}

const std::vector<std::int32_t>& GameManager::wheelValues(const std::string& prefix) const {
  // Static because the function returns a reference: an unknown prefix must still yield a vector
  // that outlives the call.
  static const std::vector<std::int32_t> none;
// Each wheel set becomes one whole-string comparison, so "cabi" does not match "cabi2".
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
  // Extra sources are accepted; only too few stop the check, because the loop below indexes one
  // source for each expected name.
  if (sources.size() < std::size(kSoundSourceOrder)) {
    problems.push_back("needs fifteen sound sources on its object, found " +
                       std::to_string(sources.size()));
    return;
  }
  for (std::size_t i = 0; i < std::size(kSoundSourceOrder); ++i)
    if (sources[i]->name() != kSoundSourceOrder[i])
      problems.push_back("sound source " + std::to_string(i) + " must be " + kSoundSourceOrder[i] +
                         ", found '" + sources[i]->name() + "'");
// The wheel count must match exactly, while surplus pictures are allowed: cabi needs exactly 1
// wheel object and at least 4 pictures.
#define FV_CHECK_WHEEL_SET(p, wheels, pictures)                                                    \
  if (p##Lock.size() != wheels) problems.push_back(#p "Lock must list " #wheels " wheel objects"); \
  if (p##Lockpicture.size() < pictures)                                                            \
    problems.push_back(#p "Lockpicture must list at least " #pictures " pictures");
  FV_WHEEL_SETS(FV_CHECK_WHEEL_SET)
#undef FV_CHECK_WHEEL_SET
}

const BehaviourInfo& GameManager::describe() {
  // The lambda runs once, on the first call; later calls return the same object.
  static const BehaviourInfo info = [] {
    BehaviourInfo i;
    i.name = "GameManager";
    i.create = [] { return std::make_unique<GameManager>(); };
    i.handlers = {
        FV_HANDLER(GameManager, PushsetBtn), FV_HANDLER(GameManager, PushcloseBtn),
        FV_HANDLER(GameManager, Pushhowto),  FV_HANDLER(GameManager, Audiostop),
        FV_HANDLER(GameManager, Audiostart), FV_HANDLER(GameManager, PushBGMoff),
        FV_HANDLER(GameManager, PushBGMon),  FV_HANDLER(GameManager, Pushitemclose),
        FV_HANDLER(GameManager, Pushyarn),   FV_HANDLER(GameManager, Pushthread),
    };
    // Each function appends to the same list, and the area functions also add the timed routines
    // that their handlers start by name.
    addMoveHandlers(i.handlers);
    addInventoryHandlers(i.handlers);
    addPickupHandlers(i.handlers);
    addLockHandlers(i.handlers);
    addTileHandlers(i.handlers);
    addGroundHandlers(i.handlers, i.routines);
    addBedroomHandlers(i.handlers, i.routines);
    addBathHandlers(i.handlers, i.routines);
    addTrainHandlers(i.handlers, i.routines);

    // Optional since a scene may have no banner; code that uses the field has to cope with null.
    i.fields.push_back(FV_OPTIONAL_FIELD(GameManager, banneradmob));
#define FV_OBJECT_FIELD(name) i.fields.push_back(FV_FIELD(GameManager, name));
    FV_GM_OBJECTS(FV_OBJECT_FIELD)
    FV_GM_TOGGLES(FV_OBJECT_FIELD)
#undef FV_OBJECT_FIELD
#define FV_WHEEL_FIELDS(p, wheels, pictures)          \
  i.fields.push_back(FV_FIELD(GameManager, p##Lock)); \
  i.fields.push_back(FV_FIELD(GameManager, p##Lockpicture));
    FV_WHEEL_SETS(FV_WHEEL_FIELDS)
#undef FV_WHEEL_FIELDS
#define FV_FLAG_FIELD(name) i.fields.push_back(FV_FIELD(GameManager, name));
    FV_GM_FLAGS(FV_FLAG_FIELD)
#undef FV_FLAG_FIELD
    return i;
  }();
  return info;
}

namespace {

// Every object and toggle field by name, for the tables that name them.
const std::map<std::string_view, GameObject * GameManager::*>& objectFields() {
  // Member pointers hold no instance, so one map serves any controller. The keys view string
  // literals, which live as long as the program.
  static const std::map<std::string_view, GameObject* GameManager::*> fields = {
#define FV_OBJECT_ENTRY(name) {#name, &GameManager::name},
      FV_GM_OBJECTS(FV_OBJECT_ENTRY)
#undef FV_OBJECT_ENTRY
  };
  return fields;
}

const std::map<std::string_view, Toggle * GameManager::*>& toggleFields() {
  static const std::map<std::string_view, Toggle* GameManager::*> fields = {
#define FV_TOGGLE_ENTRY(name) {#name, &GameManager::name},
      FV_GM_TOGGLES(FV_TOGGLE_ENTRY)
#undef FV_TOGGLE_ENTRY
  };
  return fields;
}

}  // namespace

// Null has two meanings here: no object field has this name, or the field exists but is not bound.
GameObject* GameManager::object(std::string_view field) const {
  auto it = objectFields().find(field);
  return it == objectFields().end() ? nullptr : this->*(it->second);
}

// Toggles have their own map, so an object name such as "mar_item" gives null here and "martoggle"
// gives null in object().
Toggle* GameManager::toggle(std::string_view field) const {
  auto it = toggleFields().find(field);
  return it == toggleFields().end() ? nullptr : this->*(it->second);
}

KeyStore& GameManager::keyStore() const {
  return engine().store();
}

// Show, Hide and PlayClip use the looked-up object directly, so their targets must be bound names
// from FV_GM_OBJECTS.
void GameManager::apply(const Effects& effects) {
  for (const Effect& e : effects) {
    switch (e.kind) {
      case Effect::Kind::Show:
        object(e.target)->setActive(true);
        break;
      case Effect::Kind::Hide:
        object(e.target)->setActive(false);
        break;
      case Effect::Kind::Write:
        // The target is a progress key here, not a field name, and a step can only set it to true.
        engine().store().saveBool(std::string(e.target), true);
        break;
      case Effect::Kind::PlayClip:
        // An object without an Animation skips the clip, and the remaining steps still run.
        if (auto* anim = object(e.target)->get<Animation>()) anim->play(std::string(e.clip));
        break;
    }
  }
}

// The result needs an instance to be read, as in gm.*ref.lock. For "flo" the picture count is 6;
// an unknown prefix gives null members and 0.
GameManager::WheelSetRef GameManager::wheelSet(std::string_view prefix) {
#define FV_WHEEL_REF(p, wheels, pictures)                                                  \
  if (prefix == #p)                                                                        \
    return {&GameManager::p##Lock, &GameManager::p##Lockpicture, &GameManager::p##Numbers, \
            pictures};
  FV_WHEEL_SETS(FV_WHEEL_REF)
#undef FV_WHEEL_REF
  return {nullptr, nullptr, nullptr, 0};
}

int GameManager::wheelCount(std::string_view prefix) {
#define FV_WHEEL_COUNT(p, wheels, pictures) \
  if (prefix == #p) return wheels;
  FV_WHEEL_SETS(FV_WHEEL_COUNT)
#undef FV_WHEEL_COUNT
  return 0;
}

// Relies on the fallback of wheelSet(), so an unknown prefix gives 0.
int GameManager::pictureCount(std::string_view prefix) {
  return wheelSet(prefix).pictureCount;
}

}  // namespace fv
