#pragma once

#include <string>
#include <vector>

namespace fv::sdl {

// What may follow one byte of a UTF-8 text when it is broken into lines.
enum class LineBreak : char {
  Must,        // a newline, or the end of the text: the line ends here
  Allow,       // a line may end after this byte
  No,          // the next character stays on this line
  InsideChar,  // the byte is not the last of its character
};

// The line breaker of builds without libunibreak: a line may end after a space, and between
// two Japanese characters (kanji, kana, their punctuation) except before closing punctuation,
// the long-vowel mark and small kana, and after opening brackets. One entry a byte.
std::vector<LineBreak> simpleLineBreaks(const std::string& text);

// Takes back every break before a mark that must not start a Japanese line (closing
// punctuation, the long-vowel mark, small kana), so that a breaker with looser rules keeps
// them with the character before, as `simpleLineBreaks` does.
void keepLineStartMarksAttached(const std::string& text, std::vector<LineBreak>& breaks);

}  // namespace fv::sdl
