/*
 * Runs the title screen: the button handlers start one of two loading routines, which share
 * beginLoading() and the same waits and differ only in their last step. While a run is going, a
 * tween moves the slider and update() turns its value into the label's text. Keys in the store
 * decide whether a new game asks first, whether it deletes the save, and whether continue loads
 * anything.
 */
#include "scenes/title/title_manager2.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "scenes/links.h"

namespace fv {

namespace {

// The loading bar fills in this long; the advert is offered this long before the load.
constexpr double kFillSeconds = 6.0;
constexpr double kAdvertLead = 0.5;

}  // namespace

const BehaviourInfo& TitleManager2::describe() {
  static const BehaviourInfo info{
      "TitleManager2",
      [] { return std::make_unique<TitleManager2>(); },
      {FV_HANDLER(TitleManager2, PushStartButton), FV_HANDLER(TitleManager2, PushContinueButton),
       FV_HANDLER(TitleManager2, PushwebBtn), FV_HANDLER(TitleManager2, PushprivacyBtn),
       FV_HANDLER(TitleManager2, PushappBtn), FV_HANDLER(TitleManager2, PushnewGameYes),
       FV_HANDLER(TitleManager2, PushnewGameNo)},
      {FV_FIELD(TitleManager2, Slider_ob), FV_FIELD(TitleManager2, Load_text_ob),
       FV_FIELD(TitleManager2, Load_text), FV_FIELD(TitleManager2, Slider_sl),
       FV_FIELD(TitleManager2, interstitial_admob), FV_FIELD(TitleManager2, invimes),
       FV_FIELD(TitleManager2, newGamePanel)},
      {FV_ROUTINE(TitleManager2, StartButton), FV_ROUTINE(TitleManager2, ContinueButton)}};
  return info;
}

void TitleManager2::start() {
  // Read once, when the title starts; this class only ever shows the badge and never hides it.
  if (engine().store().hasKey("Gotdollar")) invimes->setActive(true);
}

void TitleManager2::update() {
  // Rounding down keeps 99.9 at "99%", so the label reaches 100 only when the bar is full.
  LoadValue = std::floor(Slider_sl->value());
  Load_text->setText("LOADING... " + std::to_string(static_cast<long>(LoadValue)) + "%");
}

void TitleManager2::PushStartButton() {
  // The same key decides whether the new game deletes anything: with none there is nothing to
  // lose, and the run starts at once.
  if (engine().store().hasKey("Gotgamestart")) {
    newGamePanel->setActive(true);
    return;
  }
  // Routines are started by the name listed in describe(), so renaming one means changing both
  // places.
  startRoutine("StartButton");
}

void TitleManager2::PushnewGameYes() {
  newGamePanel->setActive(false);
  startRoutine("StartButton");
}

void TitleManager2::PushnewGameNo() {
  newGamePanel->setActive(false);
}

void TitleManager2::PushContinueButton() {
  startRoutine("ContinueButton");
}

void TitleManager2::PushwebBtn() {
  openSettingsLink(engine(), "webUrl");
}

void TitleManager2::PushprivacyBtn() {
  openSettingsLink(engine(), "privacyUrl");
}

void TitleManager2::PushappBtn() {
  openSettingsLink(engine(), "appsUrl");
}

void TitleManager2::beginLoading() {
  Slider_ob->setActive(true);
  Load_text_ob->setActive(true);
  Slider* bar = Slider_sl;
  // The fill begins at the bar's present value, not at zero: a second run started at 40 goes from
  // 40 to 100 over its own six seconds.
  engine().tweens().add(
      bar->value(), 100.0f, kFillSeconds, [bar](float v) { bar->setValue(v); }, engine().time());
}

Routine TitleManager2::StartButton() {
  beginLoading();
  co_await seconds(kFillSeconds - kAdvertLead);
  interstitial_admob->ShowInterstitialAd();
  co_await seconds(kAdvertLead);
  KeyStore& store = engine().store();
  // The save is deleted only after the full wait, and before the scene is requested, so that the
  // main scene does not load with the old progress.
  if (store.hasKey("Gotgamestart")) store.deleteFile(store.defaultFileName());
  engine().requestScene("FROSTVALE");
}

Routine TitleManager2::ContinueButton() {
  beginLoading();
  co_await seconds(kFillSeconds - kAdvertLead);
  interstitial_admob->ShowInterstitialAd();
  co_await seconds(kAdvertLead);
  KeyStore& store = engine().store();
  // Any one of the three keys is enough; with none, the run ends here and the title stays.
  if (store.hasKey("Gotgamestart") || store.hasKey("Gotmenu") || store.hasKey("Gotopening"))
    engine().requestScene("FROSTVALE");
}

}  // namespace fv
