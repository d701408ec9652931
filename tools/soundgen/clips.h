#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "soundgen/synth.h"

namespace fv::soundgen {

// One clip the game ships: its file name and the recipe that renders it.
struct ClipRecipe {
  std::string_view file;
  Signal (*make)();
};

// Every clip: the fifteen effects in the order the game binds its sound sources, then the
// looping background tune.
const std::vector<ClipRecipe>& clipRecipes();

// The name of the looping background tune among the clips.
inline constexpr std::string_view kTuneFile = "winter_tune.wav";

// Renders every clip into `dir`, creating it when missing, and returns the files written.
// Throws std::runtime_error naming the folder or file that could not be written.
std::vector<std::filesystem::path> writeAllClips(const std::filesystem::path& dir);

}  // namespace fv::soundgen
