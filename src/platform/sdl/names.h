#pragma once

#include <string>
#include <string_view>

namespace fv::sdl {

// A name or text in double quotes for a log line, with line breaks and other control
// characters written as \xNN so that the line stays one line.
std::string quoteForLog(std::string_view text);

// True for a file name (a picture, a sound clip) that stays below its folder: relative, not
// empty, no "..".
bool nameStaysBelowFolder(std::string_view name);

}  // namespace fv::sdl
