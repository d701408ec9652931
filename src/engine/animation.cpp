/*
 * Turns JSON text into keyframe clips and plays them by writing sampled values onto scene objects.
 * ClipLibrary reads a clip's file and caches the parsed result, and AnimationPlayer::play resolves
 * each track's path to an object once, so that advance only has to sample and apply. The parser
 * enforces what the sampler relies on: at least one key per track, key times that never go
 * backwards, and a value type that matches the property. A playing entry shares ownership of its
 * clip but holds plain pointers to its targets, which must stay alive until the clip ends, is
 * replaced or is cleared.
 */
#include "engine/animation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/components.h"
#include "engine/json_read.h"
#include "engine/scene.h"

namespace fv {

namespace {

using nlohmann::json;

// Names match exactly, case included; for an unknown one, out keeps its old value.
bool parseProperty(const std::string& s, ClipProperty& out) {
  static const std::map<std::string, ClipProperty> names = {
      {"active", ClipProperty::Active},  {"position", ClipProperty::Position},
      {"scale", ClipProperty::Scale},    {"rotation", ClipProperty::Rotation},
      {"color", ClipProperty::Color},    {"alpha", ClipProperty::Alpha},
      {"picture", ClipProperty::Picture}};
  auto it = names.find(s);
  if (it == names.end()) return false;
  out = it->second;
  return true;
}

// Stores the variant alternative that sample and apply later fetch with std::get, which throws on
// a mismatch, so a new property needs matching cases here and in apply. Whole numbers pass as
// floats, but an Active key must be true or false, not 0 or 1.
bool parseValue(ClipProperty p, const json& v, ClipValue& out) {
  switch (p) {
    case ClipProperty::Active:
      if (!v.is_boolean()) return false;
      out = v.get<bool>();
      return true;
    case ClipProperty::Rotation:
    case ClipProperty::Alpha:
      if (!v.is_number()) return false;
      out = v.get<float>();
      return true;
    case ClipProperty::Position:
    case ClipProperty::Scale:
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
      out = Vec2{v[0].get<float>(), v[1].get<float>()};
      return true;
    case ClipProperty::Color:
      if (!v.is_array() || v.size() != 4) return false;
      for (const auto& c : v)
        if (!c.is_number()) return false;
      out = Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
      return true;
    case ClipProperty::Picture:
      if (!v.is_string()) return false;
      out = v.get<std::string>();
      return true;
  }
  return false;
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// The track's value at time t: numbers interpolate linearly, flags and pictures step.
ClipValue sample(const ClipTrack& track, double t) {
  const auto& keys = track.keys;
  // Up to the first key its value holds, so a track need not begin at 0. front() needs a nonempty
  // list, which parseClip ensures.
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Earlier keys have been passed, so a.time <= t < b.time and the divisor is above zero even
    // when keys share a time. With value 0 at time 1 and value 10 at time 3, t = 2.5 gives u =
    // 0.75 and the result 7.5. Two keys at the same later time make a jump: the second one's value
    // counts from that moment.
    if (t < keys[i].time) {
      const ClipKey& a = keys[i - 1];
      const ClipKey& b = keys[i];
      float u = static_cast<float>((t - a.time) / (b.time - a.time));
      if (auto* fa = std::get_if<float>(&a.value)) return lerp(*fa, std::get<float>(b.value), u);
      if (auto* va = std::get_if<Vec2>(&a.value)) {
        Vec2 vb = std::get<Vec2>(b.value);
        return Vec2{lerp(va->x, vb.x, u), lerp(va->y, vb.y, u)};
      }
      if (auto* ca = std::get_if<Color>(&a.value)) {
        Color cb = std::get<Color>(b.value);
        return Color{lerp(ca->r, cb.r, u), lerp(ca->g, cb.g, u), lerp(ca->b, cb.b, u),
                     lerp(ca->a, cb.a, u)};
      }
      // Only flags and picture names get here; they hold the earlier key's value until the next
      // key's time.
      return a.value;
    }
  }
  return keys.back().value;
}

// Writes to each of these three component kinds the object has; an object with none is left alone.
void setColorOn(GameObject& o, Color c) {
  if (auto* img = o.get<Image>()) img->setColor(c);
  if (auto* spr = o.get<SpriteRenderer>()) spr->setColor(c);
  if (auto* lbl = o.get<Label>()) lbl->setColor(c);
}

// Takes the first kind found in this order; without one, a default Color comes back.
Color colorOf(GameObject& o) {
  if (auto* img = o.get<Image>()) return img->color();
  if (auto* spr = o.get<SpriteRenderer>()) return spr->color();
  if (auto* lbl = o.get<Label>()) return lbl->color();
  return {};
}

void apply(GameObject& o, ClipProperty p, const ClipValue& v) {
  switch (p) {
    case ClipProperty::Active:
      o.setActive(std::get<bool>(v));
      break;
    case ClipProperty::Position:
      o.setLocalPosition(std::get<Vec2>(v));
      break;
    case ClipProperty::Scale:
      o.setLocalScale(std::get<Vec2>(v));
      break;
    case ClipProperty::Rotation:
      o.setRotation(std::get<float>(v));
      break;
    case ClipProperty::Color:
      setColorOn(o, std::get<Color>(v));
      break;
    case ClipProperty::Alpha: {
      // A track's alpha is one number but the setters take a whole colour, so the current one is
      // read first and written back with the new alpha.
      Color c = colorOf(o);
      c.a = std::get<float>(v);
      setColorOn(o, c);
      break;
    }
    case ClipProperty::Picture:
      if (auto* img = o.get<Image>()) img->setPicture(std::get<std::string>(v));
      if (auto* spr = o.get<SpriteRenderer>()) spr->setPicture(std::get<std::string>(v));
      break;
  }
}

}  // namespace

std::shared_ptr<const Clip> parseClip(const std::string& name, const std::string& text,
                                      std::string& error) {
  json doc;
  if (!parseJson(text, doc, error)) return nullptr;
  if (!doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->name = name;
  // contains goes first because operator[] on a missing key would insert a null into doc.
  if (!doc.contains("tracks") || !doc["tracks"].is_array()) {
    error = "no \"tracks\" list";
    return nullptr;
  }
  double last = 0;
  int index = 0;
  for (const auto& t : doc["tracks"]) {
    std::string where = "track " + std::to_string(index++);
    if (!t.is_object()) {
      error = where + " is not an object";
      return nullptr;
    }
    ClipTrack track;
    if (t.contains("path") && !t["path"].is_string()) {
      error = where + " has a \"path\" that is not a string";
      return nullptr;
    }
    // The type check above has to come first: value() falls back to the empty path only for a
    // missing key and throws on one of another type.
    track.path = t.value("path", "");
    if (!t.contains("property") || !t["property"].is_string() ||
        !parseProperty(t["property"].get<std::string>(), track.property)) {
      error = where + " has no known \"property\"";
      return nullptr;
    }
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
      error = where + " has no keys";
      return nullptr;
    }
    // Starting below zero lets a first key at 0 pass. Equal times are accepted; only a step back
    // is refused.
    double previous = -1;
    for (const auto& k : t["keys"]) {
      ClipKey key;
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
          !parseValue(track.property, k[1], key.value)) {
        error = where + " has a malformed key";
        return nullptr;
      }
      key.time = k[0].get<double>();
      if (key.time < 0 || key.time < previous) {
        error = where + " has keys out of time order";
        return nullptr;
      }
      previous = key.time;
      last = std::max(last, key.time);
      track.keys.push_back(std::move(key));
    }
    clip->tracks.push_back(std::move(track));
  }
  // The length never falls before the last key: with that key at 2.5, a given length of 1 becomes
  // 2.5, while a length of 4 holds the end values for another 1.5 seconds. A length that is not a
  // number is ignored like a missing one.
  clip->length = doc.contains("length") && doc["length"].is_number()
                     ? std::max(doc["length"].get<double>(), last)
                     : last;
  return clip;
}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name, std::string& error) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  // Names such as ../x are turned away before they become part of a file path.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name[0] == '.') {
    error = "clip name '" + name + "' is not a plain name";
    return nullptr;
  }
  std::filesystem::path file = folder_ / (name + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "clip '" + name + "': cannot read " + file.string();
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string problem;
  auto clip = parseClip(name, ss.str(), problem);
  if (!clip) {
    error = file.string() + ": " + problem;
    return nullptr;
  }
  // Only a clip that parsed is cached; after a failure the next call reads the file again.
  cache_[name] = clip;
  return clip;
}

GameObject* resolveTrackPath(GameObject& root, const std::string& path) {
  GameObject* at = &root;
  std::size_t pos = 0;
  // Empty parts are skipped, so a//b and /a/b both mean a/b, and an empty path returns root
  // itself.
  while (pos < path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part =
        path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() : slash + 1;
    if (part.empty()) continue;
    GameObject* next = nullptr;
    // Only direct children are searched, and among equal names the first wins.
    for (const auto& child : at->children())
      if (child->name() == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

bool AnimationPlayer::play(Animation& animation, const std::string& name, double now,
                           std::string& error) {
  auto clip = library_.get(name, error);
  if (!clip) return false;
  Playing p{&animation, clip, {}, now};
  // Every target is resolved before anything changes, so a bad path leaves a clip already running
  // on this animation untouched. targets gets one entry per track in the same order, and the loops
  // here and in advance rely on that shared index.
  for (const auto& track : clip->tracks) {
    GameObject* target = resolveTrackPath(animation.owner(), track.path);
    if (!target) {
      error = "clip '" + name + "': no object at '" + track.path + "' below '" +
              animation.owner().name() + "'";
      return false;
    }
    p.targets.push_back(target);
  }
  // An animation plays one clip at a time. The old entry goes without applying its end values, so
  // its objects stay as last written.
  std::erase_if(playing_, [&](const Playing& x) { return x.animation == &animation; });
  // The first frame of a clip shows its values at time 0.
  for (std::size_t i = 0; i < clip->tracks.size(); ++i)
    apply(*p.targets[i], clip->tracks[i].property, sample(clip->tracks[i], 0));
  playing_.push_back(std::move(p));
  return true;
}

void AnimationPlayer::advance(double now) {
  std::vector<Playing> keep;
  for (Playing& p : playing_) {
    double t = now - p.start;
    // The small margin lets a rounding error in now - start still count as the end. The time is
    // then pinned to the length, so a late frame does not overshoot: a clip of length 0.5 started
    // at 2.0 and advanced at 2.7 samples 0.5, not 0.7.
    bool done = t >= p.clip->length - 1e-9;
    if (done) t = p.clip->length;
    for (std::size_t i = 0; i < p.clip->tracks.size(); ++i)
      apply(*p.targets[i], p.clip->tracks[i].property, sample(p.clip->tracks[i], t));
    // Starting order is kept, so where two clips write the same property of an object, the one
    // started later wins.
    if (!done) keep.push_back(std::move(p));
  }
  playing_ = std::move(keep);
}

}  // namespace fv
