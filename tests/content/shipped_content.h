#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/session.h"
#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"

namespace fv::contenttest {

namespace fs = std::filesystem;

inline const fs::path kContent = fs::path(FV_SOURCE_DIR) / "content";

// The words and pictures an object carries for each language, as its scene file gives them.
struct Localised {
  std::string imageEn, imageJp, textEn, textJp;
};

// The three shipped scenes, loaded as the game loads them, with the per-language fields of
// every object (read from the scene files, since the component keeps them to itself).
class ShippedScenes {
 public:
  ShippedScenes() {
    registerAllBehaviours(registry_);
    clips_ = std::make_unique<ClipLibrary>(kContent / "clips");
    const LoaderPaths paths{kContent / "scenes", kContent / "art", fs::path(FV_SOUNDS_DIR),
                            "content"};
    for (const char* name : {"TitleScene", "FROSTVALE", "CLEAR"}) {
      LoadResult r = loadScene(name, paths, registry_, *clips_);
      for (const auto& e : r.errors) ADD_FAILURE() << e;
      if (r.scene) scenes_.push_back(std::move(r.scene));
    }
    for (const auto& entry : fs::directory_iterator(kContent / "scenes")) {
      std::ifstream in(entry.path());
      collect(nlohmann::json::parse(in, nullptr, false));
    }
  }

  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Object name to its per-language fields, for every object with a LocalizeText.
  const std::map<std::string, Localised>& localised() const { return localised_; }

 private:
  void collect(const nlohmann::json& j) {
    if (j.is_array()) {
      for (const auto& v : j) collect(v);
      return;
    }
    if (!j.is_object()) return;
    if (j.contains("name") && j.contains("behaviours") && j["behaviours"].is_array()) {
      for (const auto& b : j["behaviours"]) {
        if (b.value("type", "") != "LocalizeText" || !b.contains("fields")) continue;
        const auto& f = b["fields"];
        localised_[j["name"].get<std::string>()] = {
            f.value("m_image_en", ""), f.value("m_image_jp", ""), f.value("m_text_en", ""),
            f.value("m_text_jp", "")};
      }
    }
    for (const auto& [key, value] : j.items())
      if (value.is_array() || value.is_object()) collect(value);
  }

  Registry registry_;
  std::unique_ptr<ClipLibrary> clips_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::map<std::string, Localised> localised_;
};

// An object's size on the canvas, with its own and its parents' scale.
inline Vec2 canvasSize(const GameObject& o) {
  const Vec2 s = o.worldScale();
  return {o.size().x * std::abs(s.x), o.size().y * std::abs(s.y)};
}

}  // namespace fv::contenttest
