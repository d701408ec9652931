#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "game/hint_book.h"

namespace fv {

class HintsSeen;

// The hint panel: the hint button opens it on the first open step of the game, chosen from the
// progress keys, and each of its three slots reveals one more hint (a nudge, the clue, the
// answer) with its own tap. Hints once seen stay revealed, in the player's settings.
class Hints : public Behaviour {
 public:
  static const BehaviourInfo& describe();
  const BehaviourInfo& info() const override { return describe(); }
  void start() override;

  // The hint button: opens the panel on the step the player is on.
  void Pushhint();
  // The panel's close button.
  void Pushhintclose();
  // The slots' buttons: each reveals its hint once the one before it is revealed.
  void Pushhint1() { reveal(0); }
  void Pushhint2() { reveal(1); }
  void Pushhint3() { reveal(2); }

  // The id of the step the panel was last opened on, or "done" once every step is done; empty
  // before the panel has been opened.
  const std::string& shownStep() const { return shownStep_; }

  // The panel and its slots, as the scene names them.
  GameObject* hintPanel = nullptr;
  GameObject* hintShow1 = nullptr;
  GameObject* hintShow2 = nullptr;
  GameObject* hintShow3 = nullptr;
  GameObject* hintText1 = nullptr;
  GameObject* hintText2 = nullptr;
  GameObject* hintText3 = nullptr;

 private:
  void reveal(int slot);
  // Shows the revealed hints, and the button of the next one.
  void refresh();
  const std::array<std::string, 3>& linesOf(const HintStep& step) const;

  std::optional<HintBook> book_;
  const HintStep* step_ = nullptr;
  int revealed_ = 0;
  std::string shownStep_;
  // Where the seen hints are kept: the app's, or this panel's own for a run without one.
  HintsSeen* seen_ = nullptr;
};

}  // namespace fv
