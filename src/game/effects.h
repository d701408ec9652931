#pragma once

#include <string_view>
#include <vector>

namespace fv {

// One step of a table-driven handler: show or hide an object, write a progress key, play a clip
// on an object's animation. Objects are named by their GameManager field.
struct Effect {
  enum class Kind { Show, Hide, Write, PlayClip };
  Kind kind;
  std::string_view target;  // the object, or the key for Write
  std::string_view clip = {};
};

inline Effect show(std::string_view o) {
  return {Effect::Kind::Show, o};
}
inline Effect hide(std::string_view o) {
  return {Effect::Kind::Hide, o};
}
inline Effect write(std::string_view key) {
  return {Effect::Kind::Write, key};
}
inline Effect playClip(std::string_view holder, std::string_view clip) {
  return {Effect::Kind::PlayClip, holder, clip};
}

using Effects = std::vector<Effect>;

}  // namespace fv
