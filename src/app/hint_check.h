#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace fv {

// The hints' level data against the game, each finding one line naming the step and the rule:
// every key a step names is a progress key the game writes, every object it names is in the
// main scene, a step needs only keys that earlier steps end, and every key of the game's chain
// is ended by a step.
void checkHintSteps(const std::filesystem::path& content, Scene& mainScene,
                    std::vector<std::string>& out);

// Hint level data read from text, for the checker and its tests; findings begin with `file`.
void checkHintText(const std::string& text, const std::string& file, Scene& mainScene,
                   std::vector<std::string>& out);

}  // namespace fv
