/*
 * Turns a scene's JSON text into a tree of objects with their components, and gathers every
 * problem it meets as a line of text instead of stopping at the first. Work runs in two passes:
 * the first builds the objects of the main file and then of its included files, queueing whatever
 * refers to something else; the second, finish(), binds behaviour fields, button handlers and
 * animation clips once all objects exist. The order matters, because a handler may name a
 * behaviour from a file that is read later. The scene is handed back only when the error list is
 * still empty, so a caller gets either a complete scene or the reasons why there is none.
 */
#include "engine/scene_loader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <type_traits>

#include "engine/components.h"
#include "engine/content_budget.h"
#include "engine/json_read.h"

namespace fv {

namespace {

using nlohmann::json;

// Reads a whole scene file; false with `problem` when it cannot be read or is over the budget.
bool readFile(const std::filesystem::path& path, std::string& out, std::string& problem) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // On failure file_size returns the largest possible value, so the error code has to be tested
  // before the size, or a missing file would be reported as an oversized one.
  if (ec || !in) {
    problem = "cannot be read";
    return false;
  }
  // The size is tested before anything is read, so a huge file never reaches memory.
  if (size > ContentBudget::kSceneBytes) {
    problem = "is " + std::to_string(size) + " bytes, more than the " +
              std::to_string(ContentBudget::kSceneBytes) + " a scene file may have";
    return false;
  }
  std::stringstream ss;
  // An empty file leaves the stream in a failed state but still gives an empty string; the JSON
  // parser then reports it.
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A component's settings are an object; anything else is named in the error, not printed.
template <class Where>
bool componentIsObject(const json& j, const char* key, Where&& where) {
  // The key must be present: looking up a missing key in a const json object is undefined, so
  // callers test contains() first.
  if (j[key].is_object()) return true;
  where(std::string("\"") + key + "\" must be an object, not " + describeJson(j[key]));
  return false;
}

// A relative path with no way out of its folder.
bool isPlainRelative(const std::string& p) {
  // Backslashes are refused because some platforms treat them as separators and others as part of
  // a name. The ".." test below compares whole path parts: "a/../b.svg" is refused while
  // "a/b..c.svg" passes.
  if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  std::filesystem::path path(p);
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// Builds one scene: objects from JSON, then behaviours, bindings and checks.
class Builder {
 public:
  Builder(Scene& scene, const LoaderPaths& paths, const Registry& registry, ClipLibrary& clips,
          std::vector<std::string>& errors)
      : scene_(scene), paths_(paths), registry_(registry), clips_(clips), errors_(errors) {}

  // An empty object name gives a message about the file alone. Adding a line here is also what
  // makes the load fail, since the scene is returned only when the list is empty.
  void error(const std::string& file, const std::string& object, const std::string& problem) {
    if (object.empty())
      errors_.push_back(file + ": " + problem);
    else
      errors_.push_back(file + ": object '" + object + "': " + problem);
  }

  // Adds the objects of one file below `parent`.
  void addObjects(const json& list, GameObject& parent, const std::string& file) {
    if (!list.is_array()) {
      error(file, parent.name(), "\"objects\" must be a list");
      return;
    }
    // Each level of children costs the loader a stack frame: a file nested this deep is
    // malformed, not a reason to run out of stack.
    if (depth_ >= kMaxDepth) {
      error(file, parent.name(),
            "objects nested more than " + std::to_string(kMaxDepth) + " levels deep");
      return;
    }
    ++depth_;
    for (const auto& o : list) buildObject(o, parent, file);
    --depth_;
  }

  void buildObject(const json& j, GameObject& parent, const std::string& file) {
    // The order of these tests matters: contains() guards the lookup, and is_string() guards
    // get(), which throws on another type. With no name to report, the message names the parent
    // instead.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        j["name"].get<std::string>().empty()) {
      error(file, parent.name(), "a child without a \"name\"");
      return;
    }
    const std::string name = j["name"].get<std::string>();
    // The parent owns the object through a unique_ptr, so the reference taken here stays valid
    // while more siblings are added. Indexing it before its children keeps objects of the same
    // name in file order within one file.
    auto owned = std::make_unique<GameObject>(scene_, name);
    GameObject& o = parent.addChild(std::move(owned));
    scene_.index(o);
    // Captures the file and name by reference, so it may be used only during this call; work
    // queued for finish() stores its own copy of the file label.
    auto where = [&](const std::string& problem) { error(file, name, problem); };

    // "comment" is accepted and otherwise ignored, which lets a scene file carry notes. A property
    // newly supported below must be added here too, or every scene using it fails to load.
    static const std::set<std::string> known = {
        "name",     "active",     "pos",       "size",   "scale",      "rot",      "z",
        "autosave", "tapThrough", "image",     "sprite", "label",      "button",   "toggle",
        "slider",   "sounds",     "animation", "body2d", "behaviours", "children", "comment"};
    for (const auto& [key, _] : j.items())
      if (!known.count(key)) where("unknown property \"" + key + "\"");

    if (j.contains("active")) {
      if (!j["active"].is_boolean())
        where("\"active\" must be true or false");
      else
        o.setActive(j["active"].get<bool>());
    }
    // One variable serves all three properties, because readVec writes to it only when it returns
    // true; a missing or malformed value leaves the object's own default in place.
    Vec2 v;
    if (readVec(j, "pos", v, where)) o.setLocalPosition(v);
    if (readVec(j, "size", v, where)) o.setSize(v);
    if (readVec(j, "scale", v, where)) o.setLocalScale(v);
    if (j.contains("rot")) {
      if (j["rot"].is_number())
        o.setRotation(j["rot"].get<float>());
      else
        where("\"rot\" must be a number");
    }
    if (j.contains("z") && j["z"].is_number()) o.setZ(j["z"].get<float>());
    // Comparing with true, unlike get<bool>(), cannot throw on a value of another type; anything
    // but true counts as false.
    if (j.contains("autosave")) o.setAutoSaved(j["autosave"] == true);
    if (j.contains("tapThrough")) o.setTapThrough(j["tapThrough"] == true);

    if (j.contains("image") && componentIsObject(j, "image", where)) {
      const json& im = j["image"];
      auto& c = o.addComponent<Image>();
      c.setPicture(readPicture(im, where));
      c.setColor(readColor(im, "color", Color{}, where));
    }
    if (j.contains("sprite") && componentIsObject(j, "sprite", where)) {
      const json& sp = j["sprite"];
      auto& c = o.addComponent<SpriteRenderer>();
      c.setPicture(readPicture(sp, where));
      c.setColor(readColor(sp, "color", Color{}, where));
    }
    if (j.contains("label")) readLabel(j["label"], o, where);
    if (j.contains("button")) readButton(j["button"], o, where);
    if (j.contains("toggle") && componentIsObject(j, "toggle", where)) {
      const json& t = j["toggle"];
      auto& c = o.addComponent<Toggle>();
      if (t.contains("group") && t["group"].is_string()) c.setGroup(t["group"].get<std::string>());
      if (t.contains("on")) c.setOn(t["on"] == true);
    }
    if (j.contains("slider")) {
      const json& s = j["slider"];
      // When the settings are not an object, the reads below all fall back, giving a range of 0 to
      // 100 and a value of 0, so one error is reported rather than one for each member.
      auto& c = o.addComponent<Slider>();
      if (!s.is_object()) where("\"slider\" must be an object");
      c.setRange(member(s, "min", 0.0f, where), member(s, "max", 100.0f, where));
      c.setValue(member(s, "value", 0.0f, where));
      c.setFillColor(readColor(s, "fill", c.fillColor(), where));
      c.setBackColor(readColor(s, "back", c.backColor(), where));
    }
    if (j.contains("sounds")) readSounds(j["sounds"], o, where);
    if (j.contains("animation") && componentIsObject(j, "animation", where)) {
      const json& a = j["animation"];
      auto& c = o.addComponent<Animation>();
      std::vector<std::string> names;
      if (a.contains("clips") && a["clips"].is_array())
        for (const auto& n : a["clips"])
          if (n.is_string()) names.push_back(n.get<std::string>());
      c.setClips(names);
      // The clips are checked in finish(), because their tracks address objects below this one and
      // the children are built only at the end of this function. The pointer stays good since the
      // object owns the component on the heap.
      pendingClips_.push_back({&c, file});
    }
    if (j.contains("body2d")) o.addComponent<Body2D>();
    if (j.contains("behaviours")) {
      if (!j["behaviours"].is_array()) {
        where("\"behaviours\" must be a list");
      } else {
        for (const auto& b : j["behaviours"]) readBehaviour(b, o, file, where);
      }
    }
    if (j.contains("children")) addObjects(j["children"], o, file);
  }

  // After every object exists: bind fields, resolve handlers, check clips.
  void finish() {
    // Call this once, after the last addObjects. Run earlier, it would report handlers as missing
    // when their behaviour comes from a later file, and would overlook a second behaviour that
    // makes a handler ambiguous.
    for (auto& pb : pendingBehaviours_) {
      // Behaviour fields that name a handler go through the same resolve() as buttons, so both
      // follow the same spelling and the same rule against ambiguity.
      BindContext ctx{scene_, pb.fields, [this](const std::string& ref, std::string& err) {
                        return resolve(ref, err);
                      }};
      for (const auto& f : pb.behaviour->info().fields) {
        std::string problem = f.bind(*pb.behaviour, ctx);
        if (!problem.empty())
          error(pb.file, pb.behaviour->owner().name(),
                pb.behaviour->info().name + "." + f.name + ": " + problem);
      }
      // Pictures a behaviour puts up later (a wheel's faces, a language's picture) are checked
      // now, as the scene's own are.
      checkFieldPictures(pb.fields, [&](const std::string& problem) {
        error(pb.file, pb.behaviour->owner().name(), pb.behaviour->info().name + ": " + problem);
      });
      // All fields of this behaviour are bound by now, but those of behaviours later in the queue
      // are not, so validate must not rely on what another behaviour has bound.
      std::vector<std::string> problems;
      pb.behaviour->validate(problems);
      for (const auto& p : problems)
        error(pb.file, pb.behaviour->owner().name(), pb.behaviour->info().name + ": " + p);
      if (pb.fields.is_object())
        for (const auto& [key, _] : pb.fields.items()) {
          // A field the behaviour does not declare is an error, so that a misspelled name is not
          // silently ignored.
          bool declared = false;
          for (const auto& f : pb.behaviour->info().fields) declared |= f.name == key;
          if (!declared)
            error(pb.file, pb.behaviour->owner().name(),
                  pb.behaviour->info().name + " has no field '" + key + "'");
        }
    }
    for (auto& pbtn : pendingButtons_) {
      for (const auto& ref : pbtn.refs) {
        std::string err;
        auto fn = resolve(ref, err);
        // An empty function means resolve() failed and filled err. The loop goes on so that every
        // bad handler of the button is reported in one load.
        if (!fn) {
          error(pbtn.file, pbtn.button->owner().name(), err);
          continue;
        }
        pbtn.button->onClick().add(std::move(fn));
      }
      // The references are recorded as written, including for a button with none. One that did not
      // resolve can stay in the list because its error already keeps the scene from being
      // returned.
      scene_.bindings().push_back(EventBinding{&pbtn.button->owner(), "onClick", pbtn.refs});
    }
    for (auto& pc : pendingClips_) {
      for (const auto& clipName : pc.animation->clips()) {
        std::string err;
        auto clip = clips_.get(clipName, err);
        if (!clip) {
          error(pc.file, pc.animation->owner().name(), err);
          continue;
        }
        for (const auto& track : clip->tracks) {
          if (!resolveTrackPath(pc.animation->owner(), track.path))
            error(pc.file, pc.animation->owner().name(),
                  "clip '" + clipName + "' animates '" + track.path + "', which is not below it");
          // A picture a clip shows costs what any picture costs.
          for (const auto& key : track.keys)
            if (const auto* picture = std::get_if<std::string>(&key.value))
              checkPicture(*picture, [&](const std::string& problem) {
                error(pc.file, pc.animation->owner().name(), "clip '" + clipName + "': " + problem);
              });
        }
      }
    }
  }

 private:
  // The fields are a copy because the parsed JSON of an included file is destroyed before finish()
  // runs. The behaviour pointer is not owned; the scene object holds it.
  struct PendingBehaviour {
    Behaviour* behaviour;
    json fields;
    std::string file;
  };
  struct PendingButton {
    Button* button;
    std::vector<std::string> refs;
    std::string file;
  };
  struct PendingClips {
    Animation* animation;
    std::string file;
  };

  // A member of a component's settings: `fallback` when it is absent (or the settings are no
  // object), and a problem besides when it has another type than the fallback's.
  template <class T, class Where>
  T member(const json& j, const char* key, T fallback, Where&& where) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    // The fallback's type decides what is accepted: a float fallback takes whole numbers too, so
    // "max": 100 is fine, while "loop": 1 is reported and gives the fallback, because 1 is not a
    // boolean.
    bool fits;
    const char* kind;
    if constexpr (std::is_same_v<T, bool>) {
      fits = it->is_boolean();
      kind = "true or false";
    } else if constexpr (std::is_same_v<T, std::string>) {
      fits = it->is_string();
      kind = "a string";
    } else {
      fits = it->is_number();
      kind = "a number";
    }
    if (!fits) {
      where(std::string("\"") + key + "\" must be " + kind);
      return fallback;
    }
    return it->template get<T>();
  }

  template <class Where>
  bool readVec(const json& j, const char* key, Vec2& out, Where&& where) {
    // A missing key and a malformed value both return false, but only the malformed one is
    // reported, since these properties are optional.
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      where(std::string("\"") + key + "\" must be [x, y]");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }

  template <class Where>
  Color readColor(const json& j, const char* key, Color fallback, Where&& where) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    const json& v = j[key];
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      // Checking every digit first keeps stoi from throwing. "#ff8000" has 7 characters, so the
      // pairs at 1, 3 and 5 give 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1; the
      // 9-character form takes alpha from the pair at 7.
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        auto byte = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
      // Array members are used as they stand, not divided by 255, so [1, 0.5, 0] is the
      // counterpart of "#ff8000". A list holding a non-number falls through to the error below.
      bool ok = true;
      for (const auto& c : v) ok &= c.is_number();
      if (ok)
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    where(std::string("\"") + key + "\" must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    return fallback;
  }

  template <class Where>
  std::string readPicture(const json& j, Where&& where) {
    // A component without a picture is allowed and gets an empty name, with no error.
    if (!j.is_object() || !j.contains("picture")) return {};
    if (!j["picture"].is_string()) {
      where("\"picture\" must be a file name");
      return {};
    }
    std::string p = j["picture"].get<std::string>();
    // The name is returned even when the check fails; the reported error already keeps the scene
    // from being used.
    checkPicture(p, where);
    return p;
  }

  // Every string of a behaviour's fields that names an SVG picture, in lists too.
  template <class Where>
  void checkFieldPictures(const json& fields, Where&& where) {
    // Field types are not consulted: any string ending in exactly ".svg" is taken for a picture,
    // at any depth. The recursion is bounded because parseJson refuses deeply nested text.
    if (fields.is_string()) {
      const auto& s = fields.get_ref<const std::string&>();
      if (s.ends_with(".svg")) checkPicture(s, where);
    } else if (fields.is_object() || fields.is_array()) {
      for (const auto& v : fields) checkFieldPictures(v, where);
    }
  }

  template <class Where>
  void checkPicture(const std::string& p, Where&& where) {
    if (p.empty()) return;
    if (!isPlainRelative(p)) {
      where("picture '" + p + "' must be a path inside the art folder");
      return;
    }
    // The file is examined only the first time its name turns up, but a stored problem is reported
    // again for each use, so every object showing a bad picture is named.
    auto [it, fresh] = pictureProblems_.try_emplace(p);
    if (fresh) checkArtFile(paths_.art, p, it->second);
    if (!it->second.empty()) where("picture '" + p + "' " + it->second);
  }

  template <class Where>
  void readLabel(const json& l, GameObject& o, Where&& where) {
    auto& c = o.addComponent<Label>();
    if (!l.is_object()) {
      where("\"label\" must be an object");
      return;
    }
    if (l.contains("text") && l["text"].is_string()) c.setText(l["text"].get<std::string>());
    if (l.contains("size") && l["size"].is_number()) c.setFontSize(l["size"].get<float>());
    c.setColor(readColor(l, "color", c.color(), where));
    // A value of the wrong type is reported by member() and comes back as "center", which the
    // chain below accepts, so it is not reported twice.
    std::string align = member(l, "align", std::string("center"), where);
    if (align == "left")
      c.setAlign(TextAlign::Left);
    else if (align == "right")
      c.setAlign(TextAlign::Right);
    else if (align == "center")
      c.setAlign(TextAlign::Center);
    else
      where("\"align\" must be left, center or right");
  }

  template <class Where>
  void readButton(const json& b, GameObject& o, Where&& where) {
    auto& c = o.addComponent<Button>();
    if (!b.is_object()) {
      where("\"button\" must be an object");
      return;
    }
    std::vector<std::string> refs;
    if (b.contains("onClick")) {
      const json& v = b["onClick"];
      if (v.is_string()) {
        refs.push_back(v.get<std::string>());
      } else if (v.is_array()) {
        for (const auto& r : v)
          if (r.is_string()) refs.push_back(r.get<std::string>());
      } else {
        where("\"onClick\" must be a handler name or a list of them");
      }
    }
    c.boundHandlers() = refs;
    // Resolving waits for finish(), as the handler's behaviour may not exist yet. This takes the
    // file label from currentFile_, so that must be set before addObjects is called for a file.
    pendingButtons_.push_back({&c, refs, currentFile_});
  }

  template <class Where>
  void readSounds(const json& list, GameObject& o, Where&& where) {
    if (!list.is_array()) {
      where("\"sounds\" must be a list");
      return;
    }
    for (const auto& s : list) {
      auto& c = o.addComponent<SoundSource>();
      if (!s.is_object()) {
        where("a sound must be an object");
        continue;
      }
      c.setName(member(s, "name", std::string(), where));
      c.setClip(member(s, "clip", std::string(), where));
      c.setLoop(member(s, "loop", false, where));
      c.setMute(member(s, "mute", false, where));
      // An empty sounds folder in the paths turns off the check that the file exists; the clip
      // name itself is still checked.
      const std::string& clip = c.clip();
      if (clip.empty() || !isPlainRelative(clip)) {
        where("sound '" + c.name() + "' needs a clip file name");
      } else if (!paths_.sounds.empty() &&
                 !std::filesystem::is_regular_file(paths_.sounds / clip)) {
        where("sound clip '" + clip + "' not found");
      }
    }
  }

  template <class Where>
  void readBehaviour(const json& b, GameObject& o, const std::string& file, Where&& where) {
    if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
      where("a behaviour without a \"type\"");
      return;
    }
    std::string type = b["type"].get<std::string>();
    const BehaviourInfo* info = registry_.find(type);
    if (!info) {
      where("unknown behaviour '" + type + "'");
      return;
    }
    // The reference is taken before ownership moves to the object, and stays valid because the
    // behaviour itself does not move in memory.
    std::unique_ptr<Behaviour> beh = info->create();
    Behaviour& ref = *beh;
    o.attach(std::move(beh));
    // This index is what resolve() searches. A behaviour left out of it could not be the target of
    // any handler.
    byType_[type].push_back(&ref);
    json fields = b.contains("fields") ? b["fields"] : json::object();
    if (!fields.is_object()) where("the fields of '" + type + "' must be an object");
    pendingBehaviours_.push_back({&ref, fields, file});
  }

  // "Type.Method" or "Object:Type.Method" to a callable bound to that behaviour instance.
  std::function<void()> resolve(const std::string& ref, std::string& err) {
    std::string objectName;
    std::string rest = ref;
    // For "Left:Wheel.Spin" the colon splits off the object name "Left", and the first dot of the
    // rest, at 5, gives type "Wheel" and method "Spin". "Wheel." is refused because its dot is the
    // last character, leaving no method.
    if (auto colon = ref.find(':'); colon != std::string::npos) {
      objectName = ref.substr(0, colon);
      rest = ref.substr(colon + 1);
    }
    auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
      err = "handler '" + ref + "' must be written Type.Method";
      return nullptr;
    }
    std::string type = rest.substr(0, dot);
    std::string method = rest.substr(dot + 1);
    const BehaviourInfo* info = registry_.find(type);
    if (!info) {
      err = "handler '" + ref + "': unknown behaviour '" + type + "'";
      return nullptr;
    }
    const HandlerEntry* h = info->handler(method);
    if (!h) {
      err = "unknown handler '" + ref + "'";
      return nullptr;
    }
    std::vector<Behaviour*> candidates;
    for (Behaviour* b : byType_[type])
      if (objectName.empty() || b->owner().name() == objectName) candidates.push_back(b);
    if (candidates.empty()) {
      err = "handler '" + ref + "': no " + type + " in the scene";
      return nullptr;
    }
    // Picking one of several would make the result depend on file order, so it is an error. The
    // object prefix narrows the list by name only.
    if (candidates.size() > 1) {
      err = "handler '" + ref + "': several " + type + " behaviours; write Object:" + type + "." +
            method;
      return nullptr;
    }
    Behaviour* target = candidates.front();
    auto call = h->call;
    // The callable holds a plain pointer to the behaviour, so it must not be called after the
    // scene is destroyed. The handler function is copied, so no pointer to the registry entry is
    // kept.
    return [target, call] { call(*target); };
  }

 public:
  std::string currentFile_;

 private:
  // The builder keeps references to everything it is given, so the scene, paths, registry, clips
  // and error list must all outlive it.
  Scene& scene_;
  const LoaderPaths& paths_;
  const Registry& registry_;
  ClipLibrary& clips_;
  std::vector<std::string>& errors_;
  std::vector<PendingBehaviour> pendingBehaviours_;
  std::vector<PendingButton> pendingButtons_;
  std::vector<PendingClips> pendingClips_;
  std::map<std::string, std::vector<Behaviour*>> byType_;
  // Each picture's problem ("" when it is fine), found once per scene.
  std::map<std::string, std::string> pictureProblems_;
  // How deep addObjects is nested now, and how deep it may go; scenes use fewer than ten levels.
  int depth_ = 0;
  static constexpr int kMaxDepth = 64;
};

// Appends to the scene's list, so it must run once per scene. It walks the finished tree because
// included files can add objects below earlier ones, which makes the order of building differ from
// draw order.
void collectBehaviours(Scene& scene) {
  for (GameObject* o : scene.allObjects())
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) scene.behaviours().push_back(b);
}

}  // namespace

// Problems with the text as a whole (size, syntax, not an object) return at once; later ones are
// collected so that a single load shows them all. The file label is used only in messages.
LoadResult loadSceneText(const std::string& name, const std::string& text,
                         const std::string& fileLabel, const LoaderPaths& paths,
                         const Registry& registry, ClipLibrary& clips) {
  LoadResult result;
  json doc;
  std::string problem;
  if (text.size() > ContentBudget::kSceneBytes) {
    result.errors.push_back(fileLabel + ": is " + std::to_string(text.size()) +
                            " bytes, more than the " + std::to_string(ContentBudget::kSceneBytes) +
                            " a scene file may have");
    return result;
  }
  if (!parseJson(text, doc, problem)) {
    result.errors.push_back(fileLabel + ": " + problem);
    return result;
  }
  if (!doc.is_object()) {
    result.errors.push_back(fileLabel + ": a scene file must be a JSON object");
    return result;
  }
  auto scene = std::make_unique<Scene>(name);
  Builder builder(*scene, paths, registry, clips, result.errors);
  if (doc.contains("scene") && doc["scene"] != name)
    result.errors.push_back(fileLabel + ": names the scene " +
                            (doc["scene"].is_string() && doc["scene"].size() <= 64
                                 ? "\"" + doc["scene"].get<std::string>() + "\""
                                 : describeJson(doc["scene"])) +
                            ", expected \"" + name + "\"");
  builder.currentFile_ = fileLabel;
  if (doc.contains("objects")) builder.addObjects(doc["objects"], scene->root(), fileLabel);

  // Area files join the scene below a named parent: {"parent": "Views", "objects": [...]}.
  if (doc.contains("include")) {
    if (!doc["include"].is_array()) {
      result.errors.push_back(fileLabel + ": \"include\" must be a list of file names");
    } else {
      // An "include" inside an included file is not followed, so files cannot include each other
      // in a loop. A bad entry is reported and skipped, and the remaining ones are still read.
      for (const auto& inc : doc["include"]) {
        if (!inc.is_string() || !isPlainRelative(inc.get<std::string>())) {
          result.errors.push_back(fileLabel + ": \"include\" entries must be file names");
          continue;
        }
        std::string incName = inc.get<std::string>();
        std::string incLabel = paths.displayRoot + "/scenes/" + incName;
        std::string incText;
        std::string readProblem;
        if (!readFile(paths.scenes / incName, incText, readProblem)) {
          // A file that cannot be read is blamed on the scene that lists it, while one that is too
          // large is blamed on the file itself, since that is where each has to be corrected.
          result.errors.push_back(readProblem == "cannot be read"
                                      ? fileLabel + ": cannot read included file " + incLabel
                                      : incLabel + ": " + readProblem);
          continue;
        }
        json part;
        std::string partProblem;
        if (!parseJson(incText, part, partProblem)) {
          result.errors.push_back(incLabel + ": " + partProblem);
          continue;
        }
        if (!part.is_object()) {
          result.errors.push_back(incLabel + ": an included file must be a JSON object");
          continue;
        }
        builder.currentFile_ = incLabel;
        // One file may add objects below several parents: {"sections": [{"parent", "objects"}]}.
        std::vector<const json*> sections;
        // The section pointers point into part, so they are valid only within this pass of the
        // loop. Without a "sections" list the whole file counts as one section.
        if (part.contains("sections") && part["sections"].is_array()) {
          for (const auto& sec : part["sections"]) sections.push_back(&sec);
        } else {
          sections.push_back(&part);
        }
        for (const json* sec : sections) {
          if (!sec->is_object()) {
            result.errors.push_back(incLabel + ": a section must be an object");
            continue;
          }
          // Without a "parent" the objects go directly below the root. A named parent must already
          // be built, by the main file, an earlier include or an earlier section, so the order of
          // the include list matters.
          GameObject* parent = &scene->root();
          if (sec->contains("parent")) {
            std::string err;
            parent = (*sec)["parent"].is_string()
                         ? binding::findUnique(*scene, (*sec)["parent"].get<std::string>(), err)
                         : nullptr;
            if (!parent) {
              result.errors.push_back(incLabel + ": \"parent\": " +
                                      (err.empty() ? std::string("must be an object name") : err));
              continue;
            }
          }
          if (sec->contains("objects")) builder.addObjects((*sec)["objects"], *parent, incLabel);
        }
      }
    }
  }
  // Nothing to show and nothing to run: the game could never leave such a scene.
  if (scene->root().children().empty())
    result.errors.push_back(fileLabel + ": the scene has no objects");
  builder.finish();
  // This comes after finish(), so the scene's behaviour list is not yet filled while fields are
  // bound and behaviours validated.
  collectBehaviours(*scene);
  // With any error the half-built scene is destroyed on return and only the messages reach the
  // caller.
  if (result.errors.empty()) result.scene = std::move(scene);
  return result;
}

LoadResult loadScene(const std::string& name, const LoaderPaths& paths, const Registry& registry,
                     ClipLibrary& clips) {
  std::string label = paths.displayRoot + "/scenes/" + name + ".json";
  // The name may hold no separator and no dot, so it cannot leave the scenes folder, and
  // "menu.json" is refused because the extension is added here.
  bool plain = !name.empty() && name.find_first_of("/\\.") == std::string::npos;
  std::string text;
  std::string problem;
  // A name that is not plain never reaches the disk; problem is then still empty, which is why the
  // message below tests plain again.
  if (!plain || !readFile(paths.scenes / (name + ".json"), text, problem)) {
    LoadResult r;
    r.errors.push_back(label + ": " +
                       (!plain || problem == "cannot be read" ? "no such scene file" : problem));
    return r;
  }
  return loadSceneText(name, text, label, paths, registry, clips);
}

}  // namespace fv
