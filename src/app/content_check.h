#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fv {

// Loads every scene of the content and checks the rules the code relies on, without a window.
// Returns the findings, one line each naming the file or object and the rule.
std::vector<std::string> checkContent(const std::filesystem::path& content,
                                      const std::filesystem::path& sounds, int& scenesChecked);

}  // namespace fv
