#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/services.h"
#include "game/effects.h"
#include "game/game_objects.h"

namespace fv {

// Every wheel set of the combination locks: prefix, wheels, pictures per wheel.
#define FV_WHEEL_SETS(X) \
  X(cabi, 1, 4)          \
  X(cabi2, 1, 4)         \
  X(cabi3, 1, 4)         \
  X(cabi4, 1, 4)         \
  X(cabi5, 1, 4)         \
  X(flo, 1, 6)           \
  X(flo2, 1, 6)          \
  X(flo3, 1, 6)          \
  X(st, 5, 5)            \
  X(ov, 4, 9)            \
  X(gi, 4, 9)            \
  X(bed, 8, 2)           \
  X(gt, 5, 7)            \
  X(bh, 3, 9)            \
  X(cn, 5, 7)            \
  X(sg, 4, 10)           \
  X(sn, 5, 4)            \
  X(co, 3, 9)            \
  X(so, 1, 6)            \
  X(so2, 1, 6)           \
  X(so3, 1, 6)           \
  X(so4, 1, 6)

// The 21 scene flags, the controller's last fields.
#define FV_GM_FLAGS(X)                                                                             \
  X(gamestart)                                                                                     \
  X(gotmenu) X(waterset) X(potset) X(fireset) X(flowerset) X(pillowset1) X(pillowset2) X(towelset) \
      X(oilset) X(tonerset1) X(tonerset2) X(pink1set) X(pink2set) X(machinelid) X(ateegg)          \
          X(atebread) X(atepasta) X(atefruit) X(atepudding) X(atepotato)

// The main scene's controller: holds every scene object the game touches and has one handler
// per button. Its start-up resets the scene flags, records that a game was started, echoes the
// progress keys, decides the opening panel and the dollar, zeroes the wheels and binds the
// fifteen sound sources.
class GameManager : public Behaviour {
 public:
  GameManager();
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void validate(std::vector<std::string>& problems) const override;

  // --- Sound sources, bound by position at start-up ---
  SoundSource* Locked = nullptr;
  SoundSource* Click = nullptr;
  SoundSource* Item = nullptr;
  SoundSource* Unlock = nullptr;
  SoundSource* Door = nullptr;
  SoundSource* Slide = nullptr;
  SoundSource* Acc = nullptr;
  SoundSource* Paper = nullptr;
  SoundSource* Cabi = nullptr;
  SoundSource* Tap = nullptr;
  SoundSource* Bite1 = nullptr;
  SoundSource* Bite2 = nullptr;
  SoundSource* Water = nullptr;
  SoundSource* Cloth = nullptr;
  SoundSource* Lever = nullptr;
  // The fifteen sources in the order they are declared.
  std::array<SoundSource**, 15> soundSources();

  // The banner controller of the scene, if there is one (a GoogleAds2).
  Behaviour* banneradmob = nullptr;

  // --- Scene objects, by subsystem (game_objects.h) ---
#define FV_DECLARE_OBJECT(name) GameObject* name = nullptr;
  FV_GM_OBJECTS(FV_DECLARE_OBJECT)
#undef FV_DECLARE_OBJECT

  // --- Wheel sets: the wheel images and their pictures are scene data; the values are not ---
#define FV_DECLARE_WHEEL_SET(prefix, wheels, pictures)                      \
  std::vector<GameObject*> prefix##Lock = std::vector<GameObject*>(wheels); \
  std::vector<std::string> prefix##Lockpicture = std::vector<std::string>(pictures);
  FV_WHEEL_SETS(FV_DECLARE_WHEEL_SET)
#undef FV_DECLARE_WHEEL_SET

  // --- Picture constants: each wheel set's picture indices in order, from 0 ---
  // cabi: 4 pictures
  static constexpr int C1 = 0, C2 = 1, C3 = 2, C4 = 3;
  // cabi2: 4 pictures
  static constexpr int CB1 = 0, CB2 = 1, CB3 = 2, CB4 = 3;
  // cabi3: 4 pictures
  static constexpr int CC1 = 0, CC2 = 1, CC3 = 2, CC4 = 3;
  // cabi4: 4 pictures
  static constexpr int CD1 = 0, CD2 = 1, CD3 = 2, CD4 = 3;
  // cabi5: 4 pictures
  static constexpr int CE1 = 0, CE2 = 1, CE3 = 2, CE4 = 3;
  // flo: 6 pictures
  static constexpr int F1 = 0, F2 = 1, F3 = 2, F4 = 3, F5 = 4, F6 = 5;
  // flo2: 6 pictures
  static constexpr int FB1 = 0, FB2 = 1, FB3 = 2, FB4 = 3, FB5 = 4, FB6 = 5;
  // flo3: 6 pictures
  static constexpr int FC1 = 0, FC2 = 1, FC3 = 2, FC4 = 3, FC5 = 4, FC6 = 5;
  // st: 5 pictures
  static constexpr int S1 = 0, S2 = 1, S3 = 2, S4 = 3, S5 = 4;
  // ov: 9 pictures
  static constexpr int O1 = 0, O2 = 1, O3 = 2, O4 = 3, O5 = 4, O6 = 5, O7 = 6, O8 = 7, O9 = 8;
  // gi: 9 pictures
  static constexpr int N1 = 0, N2 = 1, N3 = 2, N4 = 3, N5 = 4, N6 = 5, N7 = 6, N8 = 7, N9 = 8;
  // bed: 2 pictures
  static constexpr int B1 = 0, B2 = 1;
  // gt: 7 pictures
  static constexpr int GT1 = 0, GT2 = 1, GT3 = 2, GT4 = 3, GT5 = 4, GT6 = 5, GT7 = 6;
  // bh: 9 pictures
  static constexpr int BH1 = 0, BH2 = 1, BH3 = 2, BH4 = 3, BH5 = 4, BH6 = 5, BH7 = 6, BH8 = 7,
                       BH9 = 8;
  // cn: 7 pictures
  static constexpr int CN1 = 0, CN2 = 1, CN3 = 2, CN4 = 3, CN5 = 4, CN6 = 5, CN7 = 6;
  // sg: 10 pictures
  static constexpr int SG1 = 0, SG2 = 1, SG3 = 2, SG4 = 3, SG5 = 4, SG6 = 5, SG7 = 6, SG8 = 7,
                       SG9 = 8, SG10 = 9;
  // sn: 4 pictures
  static constexpr int SN1 = 0, SN2 = 1, SN3 = 2, SN4 = 3;
  // co: 9 pictures
  static constexpr int CO1 = 0, CO2 = 1, CO3 = 2, CO4 = 3, CO5 = 4, CO6 = 5, CO7 = 6, CO8 = 7,
                       CO9 = 8;
  // so: 6 pictures
  static constexpr int SO1 = 0, SO2 = 1, SO3 = 2, SO4 = 3, SO5 = 4, SO6 = 5;
  // so2: 6 pictures
  static constexpr int SOB1 = 0, SOB2 = 1, SOB3 = 2, SOB4 = 3, SOB5 = 4, SOB6 = 5;
  // so3: 6 pictures
  static constexpr int SOC1 = 0, SOC2 = 1, SOC3 = 2, SOC4 = 3, SOC5 = 4, SOC6 = 5;
  // so4: 6 pictures
  static constexpr int SOD1 = 0, SOD2 = 1, SOD3 = 2, SOD4 = 3, SOD5 = 4, SOD6 = 5;

  // --- Item toggles ---
#define FV_DECLARE_TOGGLE(name) Toggle* name = nullptr;
  FV_GM_TOGGLES(FV_DECLARE_TOGGLE)
#undef FV_DECLARE_TOGGLE

  // --- Scene flags: live as long as the scene; start-up resets all but gotmenu ---
#define FV_DECLARE_FLAG(name) bool name = false;
  FV_GM_FLAGS(FV_DECLARE_FLAG)
#undef FV_DECLARE_FLAG

  // The current value of each wheel, by wheel set (private to the game's code).
  const std::vector<std::int32_t>& wheelValues(const std::string& prefix) const;

  // --- Menu and help ---
  void PushsetBtn();
  void PushcloseBtn();
  void Pushhowto();

  // --- Sound switches ---
  void Audiostop();
  void Audiostart();
  void PushBGMoff();
  void PushBGMon();

  // --- Inventory ---
  void Pushitemclose();
  void Pushyarn();
  void Pushthread();
  // The selected item test: the toggle is on, and then the inventory object is shown.
  static bool selected(const Toggle* toggle, const GameObject* item);

  // The scene object a field of this name holds, or null.
  GameObject* object(std::string_view field) const;
  // The item toggle a field of this name holds, or null.
  Toggle* toggle(std::string_view field) const;
  KeyStore& keyStore() const;
  // The engine running the scene (time, log, scene loads), for the area handlers.
  Engine& gameEngine() const {
    return engine();
  }
  // Starts one run of one of the controller's timed routines by its name.
  void startRoutineNamed(std::string_view name) {
    startRoutine(name);
  }

  // --- Combination locks ---
  // The three arrays of one wheel set, and its picture count.
  struct WheelSetRef {
    std::vector<GameObject*> GameManager::*lock;
    std::vector<std::string> GameManager::*pictures;
    std::vector<std::int32_t> GameManager::*numbers;
    int pictureCount;
  };
  static WheelSetRef wheelSet(std::string_view prefix);
  static int wheelCount(std::string_view prefix);
  static int pictureCount(std::string_view prefix);
  // A wheel button's checker: turns one wheel on by a picture and tests the whole lock.
  void turnWheel(std::string_view set, int wheel);
  // Runs the steps of a table row in order.
  void apply(const Effects& effects);
  // Shows one view and hides others: the one function every move between views runs.
  void moveTo(std::string_view shows, const std::vector<std::string_view>& hides);

 private:
  void loadLockAnswers();
  void resetSceneFlags();
  void echoProgressKeys();
  void bindSoundSources();

  // The lock answers of the level data, read at start-up.
  std::map<std::string, std::vector<int>, std::less<>> answers_;

#define FV_DECLARE_WHEEL_VALUES(prefix, wheels, pictures) \
  std::vector<std::int32_t> prefix##Numbers = std::vector<std::int32_t>(wheels);
  FV_WHEEL_SETS(FV_DECLARE_WHEEL_VALUES)
#undef FV_DECLARE_WHEEL_VALUES
};

}  // namespace fv
