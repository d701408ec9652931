#include "app/content_check.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/scene_loader.h"

namespace fv {

std::vector<std::string> checkContent(const std::filesystem::path& content,
                                      const std::filesystem::path& sounds, int& scenesChecked) {
  std::vector<std::string> findings;
  scenesChecked = 0;
  Registry registry;
  registerAllBehaviours(registry);
  ClipLibrary clips(content / "clips");
  LoaderPaths paths{content / "scenes", content / "art", sounds, content.filename().string()};

  // A scene file names its scene; the area files it includes do not.
  std::vector<std::string> scenes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes", ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      findings.push_back(paths.displayRoot + "/scenes/" + entry.path().filename().string() +
                         ": not valid JSON");
      continue;
    }
    if (doc.is_object() && doc.contains("scene") && doc["scene"].is_string())
      scenes.push_back(doc["scene"].get<std::string>());
  }
  if (ec) findings.push_back(paths.displayRoot + "/scenes: cannot be read: " + ec.message());
  std::sort(scenes.begin(), scenes.end());
  for (const auto& name : scenes) {
    ++scenesChecked;
    LoadResult r = loadScene(name, paths, registry, clips);
    findings.insert(findings.end(), r.errors.begin(), r.errors.end());
  }
  return findings;
}

}  // namespace fv
