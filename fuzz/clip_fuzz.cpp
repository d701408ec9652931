// Any text as an animation clip file: the parser either gives a clip the player can run (keys in
// time order, one value type per track, a length that covers every key) or one error, and never
// crashes or throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/animation.h"
#include "fuzz_support.h"

namespace {

// True when a key's value has the type its track's property animates.
bool fits(fv::ClipProperty property, const fv::ClipValue& value) {
  switch (property) {
    case fv::ClipProperty::Active:
      return std::holds_alternative<bool>(value);
    case fv::ClipProperty::Rotation:
    case fv::ClipProperty::Alpha:
      return std::holds_alternative<float>(value);
    case fv::ClipProperty::Position:
    case fv::ClipProperty::Scale:
      return std::holds_alternative<fv::Vec2>(value);
    case fv::ClipProperty::Color:
      return std::holds_alternative<fv::Color>(value);
    case fv::ClipProperty::Picture:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

}  // namespace

// One parse of the input, and the checks on what it gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = fv::parseClip("fuzzAnim", fv::fuzz::text(data, size), error);
  if (!clip) {
    if (error.empty()) fv::fuzz::fail("no clip and no error");
    return 0;
  }
  if (!(clip->length >= 0)) fv::fuzz::fail("a clip of negative or no length");
  for (const auto& track : clip->tracks) {
    if (track.keys.empty()) fv::fuzz::fail("a track without keys");
    double previous = 0;
    for (const auto& key : track.keys) {
      if (!(key.time >= previous)) fv::fuzz::fail("keys out of time order");
      if (!(key.time <= clip->length)) fv::fuzz::fail("a key after the end of its clip");
      if (!fits(track.property, key.value)) fv::fuzz::fail("a key of the wrong type");
      previous = key.time;
    }
  }
  return 0;
}
