#include "app/button_overlap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/components.h"

namespace fv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The sink wall of the hall in miniature: its left arrow, a hotspot, a hotspot shown later and
// a passage that opens in place of a door.
class ButtonOverlap : public ::testing::Test {
 protected:
  ButtonOverlap() {
    room4_ = &add(scene_.root(), "Room4", {0, 90}, {720, 900}, "");
    room1_ = &add(scene_.root(), "Room1", {0, 90}, {720, 900}, "");
    room1_->setActive(false);
  }

  // A child of `parent` at a local centre and size, with a button bound to `handler` if given.
  GameObject& add(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                  const std::string& handler) {
    GameObject& o = parent.addChild(std::make_unique<GameObject>(scene_, name));
    o.setLocalPosition(pos);
    o.setSize(size);
    if (!handler.empty()) {
      o.addComponent<Button>();
      scene_.bindings().push_back({&o, "onClick", {"GameManager." + handler}});
    }
    return o;
  }

  std::vector<std::string> check() {
    std::vector<std::string> out;
    checkMoveButtonOverlaps(scene_, out);
    return out;
  }

  Scene scene_{"FROSTVALE"};
  GameObject* room4_;
  GameObject* room1_;
};

TEST_F(ButtonOverlap, AnArrowOverAnyPartOfAHotspotIsNamedWithTheOverlap) {
  // Its left 30 units lie under the arrow: 30 x 100 of its 100 x 100.
  add(*room4_, "sink", {-220, 10}, {100, 100}, "Pushtosink");
  add(*room4_, "Push4Lbtn", {-300, 0}, {120, 120}, "Push4L");
  EXPECT_THAT(check(), ElementsAre("FROSTVALE: view 'Room4': the move button 'Push4Lbtn' covers "
                                   "the button 'sink' by 30 x 100 units (30 % of it)"));
}

TEST_F(ButtonOverlap, HotspotsShownLaterCountButClearOnesCoveringOnesAndHiddenPassagesDoNot) {
  // Hidden now, shown by a handler later: it can be shown with the arrow.
  add(*room4_, "drawer", {260, -40}, {80, 80}, "Pushdrawerclose1").setActive(false);
  // Beside the arrow, touching nowhere.
  add(*room4_, "tap", {100, 0}, {100, 100}, "Pushtap");
  // A door and its open passage, which starts hidden and opens in its place.
  add(*room4_, "door", {0, 300}, {200, 200}, "Pushbeddoor");
  add(*room4_, "tobedroom", {0, 300}, {200, 200}, "Pushtobedroom").setActive(false);
  add(*room4_, "Push4Rbtn", {300, 0}, {120, 120}, "Push4R");
  // A passage behind a curtain: the curtain is drawn over it and takes the taps until opened.
  add(*room4_, "toadvent", {0, -300}, {200, 200}, "Pushtoadvent");
  add(*room4_, "curtain", {0, -300}, {240, 240}, "Pushcurtain1");
  EXPECT_THAT(check(), ElementsAre("FROSTVALE: view 'Room4': the move button 'Push4Rbtn' covers "
                                   "the button 'drawer' by 60 x 60 units (56 % of it)"));
}

TEST_F(ButtonOverlap, ButtonsOfOtherViewsAndOfTheArrowItselfAreLeftAlone) {
  add(*room1_, "maindoor", {-300, 0}, {200, 200}, "Pushmaindoor");
  GameObject& arrow = add(*room4_, "Push4Lbtn", {-300, 0}, {120, 120}, "Push4L");
  add(arrow, "arrowGlyph", {0, 0}, {96, 96}, "Push4L");
  EXPECT_THAT(check(), IsEmpty());
}

}  // namespace
}  // namespace fv
