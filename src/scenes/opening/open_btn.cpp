/*
 * Plays the opening over the main scene and holds the two fades that go with it. Two taps swap the
 * pictures, and the second one starts a routine that closes the panel and stores a key; on later
 * loads that key keeps the panel hidden. The label fade advances on each update, whereas the
 * sprite fade waits for its handler and then runs on timed steps.
 */
#include "scenes/opening/open_btn.h"

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"

namespace fv {

const BehaviourInfo& OpenBtn::describe() {
  static const BehaviourInfo info{
      "OpenBtn",
      [] { return std::make_unique<OpenBtn>(); },
      {FV_HANDLER(OpenBtn, PushopenBtn), FV_HANDLER(OpenBtn, PushopenBtn2)},
      {FV_FIELD(OpenBtn, openingdone), FV_FIELD(OpenBtn, openPanel), FV_FIELD(OpenBtn, Opentext),
       FV_FIELD(OpenBtn, openBtn), FV_FIELD(OpenBtn, openBtn2), FV_FIELD(OpenBtn, open1),
       FV_FIELD(OpenBtn, open2), FV_FIELD(OpenBtn, open3)},
      {FV_ROUTINE(OpenBtn, coroutineA)}};
  return info;
}

void OpenBtn::validate(std::vector<std::string>& problems) const {
  // start() only stores this pointer, but the images and clips checked below are dereferenced by
  // the tap handlers without a test of their own.
  if (!owner().get<Animation>()) problems.push_back("needs an animation on its own object");
  if (open1 && !open1->get<Image>()) problems.push_back("open1 needs an image");
  if (open3 && !open3->get<Animation>()) problems.push_back("open3 needs an animation");
}

void OpenBtn::start() {
  anim = owner().get<Animation>();
  openPanel->setActive(true);
  KeyStore& store = engine().store();
  engine().log().write(truthText(store.loadBool("Gotopening", false)));
  // The presence of the key decides, whatever its value; the loadBool above only feeds the log.
  if (store.hasKey("Gotopening")) openPanel->setActive(false);
}

void OpenBtn::PushopenBtn() {
  openBtn->setActive(false);
  openBtn2->setActive(true);
  // Zero alpha hides the picture while its object stays active.
  open1->get<Image>()->setColor(Color{0, 0, 0, 0});
  open2->setActive(true);
}

void OpenBtn::PushopenBtn2() {
  open3->setActive(true);
  open3->get<Animation>()->play("palmcircle");
  Opentext->setActive(false);
  startRoutine("coroutineA");
}

Routine OpenBtn::coroutineA() {
  co_await seconds(2.0);
  openPanel->setActive(false);
  openingdone = true;
  // Written only after the wait, so a scene load before this point still shows the opening.
  engine().store().saveBool("Gotopening", true);
}

// At 0.009 a frame the label is at 0.999 in the 112th update and passes 1 in the 113th.
const BehaviourInfo& OpenText::describe() {
  static const BehaviourInfo info{"OpenText",
                                  [] { return std::make_unique<OpenText>(); },
                                  {},
                                  {},
                                  {FV_ROUTINE(OpenText, orikaesiwait)}};
  return info;
}

const BehaviourInfo& Fadein::describe() {
  static const BehaviourInfo info{"Fadein",
                                  [] { return std::make_unique<Fadein>(); },
                                  {FV_HANDLER(Fadein, startFading)},
                                  {},
                                  {FV_ROUTINE(Fadein, FadeIn)}};
  return info;
}

void Fadein::validate(std::vector<std::string>& problems) const {
  if (!owner().get<SpriteRenderer>()) problems.push_back("needs a sprite on its own object");
}

void Fadein::start() {
  rend = owner().get<SpriteRenderer>();
  // Reading the colour first keeps the sprite's own red, green and blue; only alpha changes.
  Color c = rend->color();
  c.a = 0;
  rend->setColor(c);
}

void Fadein::startFading() {
  startRoutine("FadeIn");
}

Routine Fadein::FadeIn() {
  // Called before the sprite's object ever started: use its renderer as it is.
  if (!rend) rend = owner().get<SpriteRenderer>();
  for (int k = 1; k <= 20; ++k) {
    Color c = rend->color();
    // Alpha comes from k and not from the sprite's current alpha, so it runs 0.05, 0.10 and so on
    // up to 1 in about a second, even when another run is changing the same sprite.
    c.a = static_cast<float>(k) * 0.05f;
    rend->setColor(c);
    co_await seconds(0.05);
  }
}

}  // namespace fv
