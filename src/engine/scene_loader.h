#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/scene.h"

namespace fv {

// The outcome of loading a scene: the scene, or the problems, one line each naming the file,
// the object and the problem.
struct LoadResult {
  std::unique_ptr<Scene> scene;
  std::vector<std::string> errors;
};

// What the loader checks files against.
struct LoaderPaths {
  std::filesystem::path scenes;         // content/scenes
  std::filesystem::path art;            // content/art
  std::filesystem::path sounds;         // the generated sound clips
  std::string displayRoot = "content";  // how file names are written in errors
};

// Builds a scene from its JSON file (and the files it includes), creates and binds its
// behaviours, resolves every handler name once, and checks pictures, sounds and clips.
LoadResult loadScene(const std::string& name, const LoaderPaths& paths, const Registry& registry,
                     ClipLibrary& clips);

// The same, from JSON text already in memory (tests, fuzzing). `fileLabel` names it in errors.
LoadResult loadSceneText(const std::string& name, const std::string& text,
                         const std::string& fileLabel, const LoaderPaths& paths,
                         const Registry& registry, ClipLibrary& clips);

}  // namespace fv
