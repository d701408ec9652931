// Any text as a scene file, loaded with every behaviour of the game against the real content
// folder: the loader either builds the scene or reports problems, one line each naming a file,
// and never crashes or throws.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "engine/scene_loader.h"
#include "fuzz_support.h"

namespace {

// Every behaviour the game registers, built once.
const fv::Registry& registry() {
  static const fv::Registry r = [] {
    fv::Registry out;
    fv::registerAllBehaviours(out);
    return out;
  }();
  return r;
}

// The shipped content; an empty sounds path skips the check for generated sound clips.
const fv::LoaderPaths& paths() {
  static const fv::LoaderPaths p = [] {
    const std::filesystem::path content = std::filesystem::path(FV_SOURCE_DIR) / "content";
    return fv::LoaderPaths{content / "scenes", content / "art", {}, "content"};
  }();
  return p;
}

// The name the input is loaded as, and how errors name its file.
const std::string kScene = "FROSTVALE";
const std::string kLabel = "content/scenes/FROSTVALE.json";

}  // namespace

// One load of the input; checks that the result is a scene or problems, never both or neither.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fv::ClipLibrary clips(std::filesystem::path(FV_SOURCE_DIR) / "content" / "clips");
  const fv::LoadResult result =
      fv::loadSceneText(kScene, fv::fuzz::text(data, size), kLabel, paths(), registry(), clips);
  if (result.scene && !result.errors.empty()) fv::fuzz::fail("a scene came with errors");
  if (!result.scene && result.errors.empty()) fv::fuzz::fail("no scene and no error");
  for (const auto& line : result.errors)
    if (!line.starts_with("content/scenes/")) fv::fuzz::fail("an error names no file: " + line);
  return 0;
}
