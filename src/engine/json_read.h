#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fv {

// How deeply arrays and objects may nest in any file the game reads. Our deepest content (a
// scene's object tree) uses about twenty levels; a file nested deeper is damaged or hostile.
inline constexpr int kMaxJsonDepth = 128;

// Parses JSON text that came from a file, refusing it before parsing when arrays and objects
// nest deeper than `maxDepth`, so that nothing later walks a tree deep enough to run out of
// stack. False with `problem` set ("not valid JSON: ..." or "nested deeper than ...").
bool parseJson(std::string_view text, nlohmann::json& out, std::string& problem,
               int maxDepth = kMaxJsonDepth);

// Says what a value is without printing it: "an array of 3 items", "a string of 12 bytes",
// "the number 5". Safe on any value, however large or deep.
std::string describeJson(const nlohmann::json& value);

}  // namespace fv
