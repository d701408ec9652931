#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/ui_scene.h"

namespace fv::uitest {
namespace {

// An object's place below its parent, in canvas units, and where it must be after one frame,
// in world units.
struct PlaceCase {
  const char* name;
  Vec2 parent;
  Vec2 local;
  Vec2 expected;
  bool moves;
};

// Names the case in failure messages.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class StayinsideTest : public UiSceneTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StayinsideTest, ClampsTheWorldPositionAndFlattensZInTheSameFrame) {
  const PlaceCase& c = GetParam();
  auto number = [](float v) { return std::to_string(v); };
  ASSERT_TRUE(load(R"([{"name": "Box", "pos": [)" + number(c.parent.x) + ", " + number(c.parent.y) +
                   R"(], "children": [
    {"name": "Flake", "pos": [)" +
                   number(c.local.x) + ", " + number(c.local.y) +
                   R"(], "z": 7, "behaviours": [{"type": "Stayinside"}]}]}])"));
  const auto revision = engine_->revision();
  engine_->frame();

  const Vec2 at = world("Flake");
  EXPECT_FLOAT_EQ(at.x, c.expected.x);
  EXPECT_FLOAT_EQ(at.y, c.expected.y);
  EXPECT_EQ(object("Flake").z(), 0.0f);
  // An object already inside is left alone, so a still screen is not drawn again.
  EXPECT_EQ(engine_->revision() != revision, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StayinsideTest,
    ::testing::Values(PlaceCase{"RightAndBelow", {0, 0}, {500, -300}, {2, -1.6f}, true},
                      PlaceCase{"LeftAndAbove", {0, 0}, {-500, 900}, {-2, 4}, true},
                      PlaceCase{"Inside", {0, 0}, {150, 250}, {1.5f, 2.5f}, false},
                      PlaceCase{"OnTheEdge", {0, 0}, {-200, 400}, {-2, 4}, false},
                      PlaceCase{"BelowAMovedParent", {100, -100}, {300, 600}, {2, 4}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv::uitest
