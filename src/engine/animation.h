#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/geometry.h"

namespace fv {

class Animation;
class GameObject;

// What a clip track animates on its object.
enum class ClipProperty { Active, Position, Scale, Rotation, Color, Alpha, Picture };

// One keyframe value: a flag, a number, a pair, a colour or a picture name.
using ClipValue = std::variant<bool, float, Vec2, Color, std::string>;

struct ClipKey {
  double time = 0;
  ClipValue value;
};

// One track: a property of the object at a path below the animated object ("" is the object).
struct ClipTrack {
  std::string path;
  ClipProperty property = ClipProperty::Active;
  std::vector<ClipKey> keys;
};

// An animation clip: keyframe tracks over a length in seconds. A clip that ends leaves its last
// values in place.
struct Clip {
  std::string name;
  double length = 0;
  std::vector<ClipTrack> tracks;
};

// Parses a clip file's text. On failure returns null and puts the problem in `error`.
std::shared_ptr<const Clip> parseClip(const std::string& name, const std::string& text,
                                      std::string& error);

// Loads clips by name from the clips folder, once each.
class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::shared_ptr<const Clip> get(const std::string& name, std::string& error);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const Clip>> cache_;
};

// The object a track path names below `root`, or null.
GameObject* resolveTrackPath(GameObject& root, const std::string& path);

// Plays clips on objects and applies their values each frame.
class AnimationPlayer {
 public:
  explicit AnimationPlayer(ClipLibrary& library) : library_(library) {}
  // Starts `clip` on the animation's object at game time `now`. Returns false (and says why in
  // `error`) for an unknown clip or a track whose path names no object.
  bool play(Animation& animation, const std::string& clip, double now, std::string& error);
  // Applies every playing clip at `now`; finished clips apply their last values and stop.
  void advance(double now);
  bool empty() const { return playing_.empty(); }
  void clear() { playing_.clear(); }
  std::size_t playingCount() const { return playing_.size(); }

 private:
  struct Playing {
    Animation* animation;
    std::shared_ptr<const Clip> clip;
    std::vector<GameObject*> targets;
    double start;
  };
  ClipLibrary& library_;
  std::vector<Playing> playing_;
};

}  // namespace fv
