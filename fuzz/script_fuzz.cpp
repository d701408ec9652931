// Any text as a game script: the reader either gives commands (each with its words and its line,
// in file order) or one error that names the line, and never crashes or throws.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"
#include "fuzz_support.h"

// One parse of the input, and the checks on what it gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto commands = fv::parseScript(fv::fuzz::text(data, size), error);
  if (!commands) {
    if (!error.starts_with("line ")) fv::fuzz::fail("an error that names no line: " + error);
    return 0;
  }
  int previous = 0;
  for (const auto& c : *commands) {
    if (c.words.empty()) fv::fuzz::fail("a command without words");
    if (c.line <= previous) fv::fuzz::fail("commands out of line order");
    if (c.text.find('#') != std::string::npos) fv::fuzz::fail("a comment kept in a command");
    previous = c.line;
  }
  return 0;
}
