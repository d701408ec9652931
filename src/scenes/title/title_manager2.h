#pragma once

#include "ads/google_ads1.h"
#include "engine/behaviour.h"
#include "engine/components.h"

namespace fv {

// The title screen: start (a new game) and continue, each running the six-second loading run
// with its bar, label and interstitial; the three links; and the dollar's badge once the player
// has taken the dollar in the ending.
class TitleManager2 : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;
  void update() override;

  // New Game over a saved game first asks whether to give it up; otherwise, and on continue,
  // each press starts one more loading run, alongside any run already going.
  void PushStartButton();
  // The answers to that question: yes starts the new game's run, no only closes the question.
  void PushnewGameYes();
  void PushnewGameNo();
  void PushContinueButton();
  void PushwebBtn();
  void PushprivacyBtn();
  void PushappBtn();

  // The loading run of a new game: it deletes an existing save, then loads the main scene.
  Routine StartButton();
  // The loading run of continue: it loads the main scene only when a game was saved.
  Routine ContinueButton();

  // The loading bar's object and the percentage label's object; only ever shown.
  GameObject* Slider_ob = nullptr;
  GameObject* Load_text_ob = nullptr;
  Label* Load_text = nullptr;
  Slider* Slider_sl = nullptr;
  GoogleAds1* interstitial_admob = nullptr;
  // Shown once the player has taken the dollar.
  GameObject* invimes = nullptr;
  // The question New Game asks before it deletes a saved game.
  GameObject* newGamePanel = nullptr;

 private:
  // Shows the loading objects, fills the bar over six seconds and offers the interstitial at
  // 5.5 seconds; the caller's finish comes 0.5 seconds later.
  void beginLoading();

  // The whole percentage shown in the current frame.
  float LoadValue = 0;
};

}  // namespace fv
