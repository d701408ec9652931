/*
 * Makes text fit for one log line and checks file names before they are joined to a folder.
 */
#include "platform/sdl/names.h"

#include <algorithm>
#include <filesystem>

namespace fv::sdl {

std::string quoteForLog(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    // The unsigned byte keeps UTF-8 bytes above 0x7f out of this branch. A line feed becomes \x0a.
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

bool nameStaysBelowFolder(std::string_view name) {
  if (name.empty()) return false;
  const std::filesystem::path path{std::string(name)};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Whole parts are compared: "a/../b" fails, "a..b" passes.
  return std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace fv::sdl
