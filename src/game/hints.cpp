/*
 * Runs the hint panel from two sources: the steps read from hints.json at start, and the record of
 * hints already seen. Opening the panel picks the open step from the key store and the scene's
 * active objects, then restores how many of its hints were revealed. A slot's tap raises that
 * count by one and records it. Both paths end in refresh, which redraws the slots from step_ and
 * revealed_.
 */
#include "game/hints.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/engine.h"
#include "game/hints_seen.h"

namespace fv {

const BehaviourInfo& Hints::describe() {
  static const BehaviourInfo info = [] {
    BehaviourInfo i;
    i.name = "Hints";
    i.create = [] { return std::make_unique<Hints>(); };
    i.handlers = {FV_HANDLER(Hints, Pushhint), FV_HANDLER(Hints, Pushhintclose),
                  FV_HANDLER(Hints, Pushhint1), FV_HANDLER(Hints, Pushhint2),
                  FV_HANDLER(Hints, Pushhint3)};
    i.fields = {FV_FIELD(Hints, hintPanel), FV_FIELD(Hints, hintShow1), FV_FIELD(Hints, hintShow2),
                FV_FIELD(Hints, hintShow3), FV_FIELD(Hints, hintText1), FV_FIELD(Hints, hintText2),
                FV_FIELD(Hints, hintText3)};
    return i;
  }();
  return info;
}

void Hints::start() {
  const auto file = engine().content().levels() / "hints.json";
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  // Without a readable, well-formed file book_ stays empty, and Pushhint then leaves the panel
  // closed.
  book_ = in ? parseHintBook(text.str(), error) : std::nullopt;
  if (!book_)
    engine().log().write("hints: " + file.string() + ": " + (in ? error : "cannot be read"));
  seen_ = engine().service<HintsSeen>();
}

void Hints::Pushhint() {
  if (!book_) return;
  Scene& scene = owner().scene();
  KeyStore& store = engine().store();
  // step_ points into book_'s own steps, so replacing book_ would leave it dangling.
  step_ = book_->openStep([&](const std::string& key) { return store.hasKey(key); },
                          [&](const std::string& name) {
                            GameObject* o = scene.find(name);
                            return o && o->activeSelf();
                          });
  shownStep_ = step_ ? step_->id : "done";
  revealed_ = step_ && seen_ ? seen_->seen(step_->id) : 0;
  hintPanel->setActive(true);
  refresh();
}

void Hints::Pushhintclose() {
  hintPanel->setActive(false);
}

void Hints::reveal(int slot) {
  // Hints open strictly in order: with revealed_ at 1, slot 1 raises it to 2 while slots 0 and 2
  // do nothing.
  if (!step_ || slot != revealed_) return;
  revealed_ = slot + 1;
  if (seen_) seen_->markSeen(step_->id, revealed_);
  refresh();
}

const std::array<std::string, 3>& Hints::linesOf(const HintStep& step) const {
  return engine().device().languageIsJapanese() ? step.ja : step.en;
}

void Hints::refresh() {
  GameObject* const shows[] = {hintShow1, hintShow2, hintShow3};
  GameObject* const texts[] = {hintText1, hintText2, hintText3};
  const bool japanese = engine().device().languageIsJapanese();
  for (int i = 0; i < 3; ++i) {
    Label* label = texts[i]->get<Label>();
    // With revealed_ at 2, texts 0 and 1 show and only button 2 is active; at 3 no button is left.
    // Without a step, the first text carries the closing line.
    bool shown = step_ ? i < revealed_ : i == 0;
    if (label)
      label->setText(!shown     ? std::string{}
                     : step_    ? linesOf(*step_)[static_cast<std::size_t>(i)]
                     : japanese ? book_->doneJa
                                : book_->doneEn);
    texts[i]->setActive(shown);
    shows[i]->setActive(step_ && i == revealed_);
  }
}

}  // namespace fv
