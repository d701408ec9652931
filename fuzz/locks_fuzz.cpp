// Any text as the level data's lock answers: the reader either gives, for every lock, exactly the
// values the file holds, each within its wheel's pictures, or one error, and never crashes or
// throws.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "game/game_manager.h"
#include "game/locks.h"

// One parse of the input, and the checks of its answers against the file's own numbers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fv::fuzz::text(data, size);
  std::string error;
  const auto answers = fv::parseLockAnswers(text, error);
  if (!answers) {
    if (error.empty()) fv::fuzz::fail("no answers and no error");
    return 0;
  }
  const auto doc = nlohmann::json::parse(text);
  for (const fv::LockSpec& lock : fv::lockTable()) {
    const auto it = answers->find(lock.name);
    if (it == answers->end()) fv::fuzz::fail("no answer for lock " + std::string(lock.name));
    const auto& written = doc.at(std::string(lock.name));
    std::size_t i = 0;
    for (std::string_view set : lock.sets) {
      for (int w = 0; w < fv::GameManager::wheelCount(set); ++w, ++i) {
        if (i >= it->second.size()) fv::fuzz::fail("too few values for " + std::string(lock.name));
        const int value = it->second[i];
        if (value < 0 || value >= fv::GameManager::pictureCount(set))
          fv::fuzz::fail("a value out of its wheel's range in " + std::string(lock.name));
        if (written.at(i) != value)
          fv::fuzz::fail("lock " + std::string(lock.name) + " wheel " + std::to_string(i + 1) +
                         " reads as " + std::to_string(value) + ", the file says " +
                         written.at(i).dump());
      }
    }
    if (i != it->second.size()) fv::fuzz::fail("too many values for " + std::string(lock.name));
  }
  return 0;
}
