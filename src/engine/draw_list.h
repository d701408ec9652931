#pragma once

#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/geometry.h"

namespace fv {

// One thing to draw, in canvas units (origin top left, y down), back to front.
struct DrawItem {
  enum class Kind { Picture, Fill, Text };
  Kind kind = Kind::Fill;
  Vec2 centre{};
  Vec2 size{};
  float rotation = 0;  // degrees, counter-clockwise on screen
  Color color{};
  std::string picture;  // for Picture: a path below content/art
  std::string text;     // for Text
  float fontSize = 28;
  TextAlign align = TextAlign::Center;
};

using DrawList = std::vector<DrawItem>;

}  // namespace fv
