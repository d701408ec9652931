#include "app/content_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

#include "app/button_overlap.h"
#include "app/hint_check.h"
#include "app/session.h"
#include "engine/json_read.h"
#include "engine/scene_loader.h"
#include "game/game_manager.h"
#include "game/locks.h"
#include "game/navigation.h"
#include "game/views.h"

namespace fv {

namespace {

// A file that cannot be opened gives an empty string, which the scene loop in checkContent then
// reports as not valid JSON.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The rules the main scene's code relies on, each finding naming the object and the rule.
void checkMainScene(Scene& scene, std::vector<std::string>& out) {
  auto finding = [&](const std::string& object, const std::string& rule) {
    out.push_back("FROSTVALE: '" + object + "': " + rule);
  };
  GameObject* gmObject = scene.find("GameManager");
  auto* gm = gmObject ? gmObject->get<GameManager>() : nullptr;
  // The later checks look objects up through the controller, so without one they are skipped and
  // this is the only finding made here.
  if (!gm) {
    finding("GameManager", "the main scene needs its controller");
    return;
  }

  // Views are siblings, and exactly one is shown at the start.
  std::vector<GameObject*> views;
  for (const auto& name : viewNames())
    if (GameObject* v = gm->object(name)) views.push_back(v);
  int shown = 0;
  for (GameObject* v : views) {
    if (v->parent() != views.front()->parent())
      finding(v->name(), "views must be siblings under one parent");
    // The walk starts at the parent, so a view never matches itself.
    for (GameObject* p = v->parent(); p; p = p->parent())
      if (std::find(views.begin(), views.end(), p) != views.end())
        finding(v->name(), "a view must not lie inside another view");
    if (v->activeSelf()) ++shown;
  }
  if (shown != 1)
    finding("Views", "exactly one view must be shown at the start, found " + std::to_string(shown));

  // Every navigation button lies inside a view that its handler hides (a wall arrow: on the
  // wall it leaves).
  std::set<std::string> viewSet = [&] {
    std::set<std::string> s;
    for (GameObject* v : views) s.insert(v->name());
    return s;
  }();
  for (const auto& b : scene.bindings()) {
    for (const auto& ref : b.handlers) {
      // Keeps the part after the last dot, so GameManager.Foo becomes Foo. Without a dot, npos + 1
      // wraps to 0 and the whole name stays.
      std::string handler = ref.substr(ref.rfind('.') + 1);
      for (const MoveRow& row : moveTable()) {
        if (row.handler != handler) continue;
        GameObject* view = nullptr;
        // Climbs from the button itself to the nearest view; a button under no view leaves view
        // null and is reported.
        for (GameObject* p = b.object; p && !view; p = p->parent())
          if (viewSet.count(p->name())) view = p;
        bool ok =
            view && std::find(row.hides.begin(), row.hides.end(), view->name()) != row.hides.end();
        if (ok && isWallArrow(handler)) {
          // The fifth character of a wall arrow's handler names its wall: a 2 there means that the
          // button must lie in Room2.
          std::string from = "Room" + std::string(1, handler[4]);
          ok = view->name() == from;
        }
        if (!ok)
          finding(b.object->name(),
                  "the button of " + handler + " must lie inside a view that its handler hides");
      }
    }
  }

  // Each tile pair shows exactly one object.
  for (int n = 1; n <= 9; ++n) {
    GameObject* a = gm->object("A" + std::to_string(n));
    GameObject* op = gm->object("OP" + std::to_string(n));
    if (a && op && a->activeSelf() == op->activeSelf())
      finding("A" + std::to_string(n), "a switch tile must show exactly one of its two objects");
  }

  // Every wheel image starts on picture 0 of its set.
  for (const LockSpec& lock : lockTable())
    for (std::string_view set : lock.sets) {
      auto ref = GameManager::wheelSet(set);
      const auto& wheels = gm->*ref.lock;
      const auto& pictures = gm->*ref.pictures;
      for (GameObject* w : wheels) {
        Image* img = w ? w->get<Image>() : nullptr;
        // Testing for an empty picture list first keeps front() from being called on it. A null
        // wheel has no name, so it is reported under the set's name plus Lock.
        if (!img || pictures.empty() || img->picture() != pictures.front())
          finding(w ? w->name() : std::string(set) + "Lock",
                  "a wheel image must start on picture 0 of its set");
      }
    }

  // The auto-save leaves out the mute pair and keeps the music trio together.
  for (const char* name : {"mutebtn", "unmutebtn"})
    if (GameObject* o = gm->object(name); o && o->autoSaved())
      finding(name, "the mute switch must not be auto-saved");
  // The set can hold only true and false, so a size of 2 means that the objects found disagree;
  // missing ones add nothing.
  std::set<bool> trio;
  for (const char* name : {"BGMPanel", "BGMonbtn", "BGMoffbtn"})
    if (GameObject* o = gm->object(name)) trio.insert(o->autoSaved());
  if (trio.size() > 1)
    finding("BGMPanel", "BGMPanel, BGMonbtn and BGMoffbtn are auto-saved all three or none");

  // Two marked objects with one path would share one saved entry.
  std::set<std::string> paths;
  // insert() refuses a path already seen, so three marked objects on one path give two findings.
  for (GameObject* o : scene.allObjects())
    if (o->autoSaved() && !paths.insert(o->path()).second)
      finding(o->path(), "two auto-saved objects share this path");
}

// The scenes the game itself asks for by name, and the component that runs each.
constexpr std::pair<const char*, const char*> kControllers[] = {
    {"TitleScene", "TitleManager2"}, {"FROSTVALE", "GameManager"}, {"CLEAR", "EndManager"}};
constexpr const char* kGameScenes[] = {"TitleScene", "FROSTVALE", "CLEAR"};

// A scene the game asks for holds the component that runs it.
void checkController(Scene& scene, std::vector<std::string>& out) {
  for (const auto& [sceneName, type] : kControllers) {
    if (scene.name() != sceneName) continue;
    for (Behaviour* b : scene.behaviours())
      if (b->info().name == type) return;
    out.push_back(scene.name() + ": the scene needs a " + type + " to run it");
  }
}

// Every hotspot is big enough to hit with a finger.
void checkHotspotSizes(Scene& scene, std::vector<std::string>& out) {
  for (GameObject* o : scene.allObjects()) {
    if (!o->get<Button>()) continue;
    Vec2 s = o->worldScale();
    // A mirrored object has a negative scale, hence abs. A button 100 wide at scale 0.7 measures
    // 70 and is reported, while 79.9995 passes because the 0.001 tolerance absorbs float rounding.
    float w = o->size().x * std::abs(s.x);
    float h = o->size().y * std::abs(s.y);
    if (w < 80 - 1e-3f || h < 80 - 1e-3f)
      out.push_back(
          scene.name() + ": '" + o->name() + "': every hotspot must be at least 80 x 80 (is " +
          std::to_string(static_cast<int>(w)) + " x " + std::to_string(static_cast<int>(h)) + ")");
  }
}

}  // namespace

std::vector<std::string> checkContent(const std::filesystem::path& content,
                                      const std::filesystem::path& sounds, int& scenesChecked) {
  std::vector<std::string> findings;
  scenesChecked = 0;
  Registry registry;
  registerAllBehaviours(registry);
  ClipLibrary clips(content / "clips");
  LoaderPaths paths{content / "scenes", content / "art", sounds, content.filename().string()};

  // The scenes the game loads by name, whatever the folder holds; then every other file that
  // says it is a scene (the area files a scene includes do not). Each loads as the game loads
  // it: by its file's name, through the game's own loader.
  std::set<std::string> scenes(std::begin(kGameScenes), std::end(kGameScenes));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes", ec)) {
    if (entry.path().extension() != ".json") continue;
    const std::string label = paths.displayRoot + "/scenes/" + entry.path().filename().string();
    nlohmann::json doc;
    std::string problem;
    if (!parseJson(readAll(entry.path()), doc, problem)) {
      findings.push_back(label + ": " + problem);
      continue;
    }
    if (doc.is_object() && doc.contains("scene")) {
      if (doc["scene"].is_string())
        scenes.insert(entry.path().stem().string());
      else
        findings.push_back(label + ": \"scene\" must be the scene's name, not " +
                           describeJson(doc["scene"]));
    }
  }
  if (ec) findings.push_back(paths.displayRoot + "/scenes: cannot be read: " + ec.message());
  for (const auto& name : scenes) {
    ++scenesChecked;
    LoadResult r = loadScene(name, paths, registry, clips);
    findings.insert(findings.end(), r.errors.begin(), r.errors.end());
    if (!r.scene) continue;
    checkController(*r.scene, findings);
    if (name == "FROSTVALE") checkMainScene(*r.scene, findings);
    if (name == "FROSTVALE") checkMoveButtonOverlaps(*r.scene, findings);
    if (name == "FROSTVALE") checkHintSteps(content, *r.scene, findings);
    checkHotspotSizes(*r.scene, findings);
  }

  // Nothing in the art folder leads out of it, even a picture no scene uses yet.
  const auto artRoot = std::filesystem::weakly_canonical(content / "art", ec);
  for (std::filesystem::recursive_directory_iterator it(content / "art", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_symlink(ec)) continue;
    const auto target = std::filesystem::weakly_canonical(it->path(), ec);
    const auto inside = target.lexically_relative(artRoot);
    if (ec || inside.empty() || *inside.begin() == "..")
      findings.push_back(paths.displayRoot + "/art/" +
                         it->path().lexically_relative(content / "art").string() +
                         ": a link that leads out of the art folder");
    ec.clear();
  }

  // Every lock answer has one value per wheel, in range.
  std::string error;
  if (!parseLockAnswers(readAll(content / "levels" / "locks.json"), error))
    findings.push_back(paths.displayRoot + "/levels/locks.json: " + error);
  return findings;
}

}  // namespace fv
