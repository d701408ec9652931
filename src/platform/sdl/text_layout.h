#pragma once

#include <string>
#include <vector>

#include "engine/components.h"
#include "platform/sdl/line_breaks.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace fv::sdl {

// One line of a laid-out text: its bytes (no trailing spaces or newline) and its width in
// pixels.
struct TextLine {
  std::string text;
  int width = 0;
};

// Where a line of the text may end, one entry a byte: the Unicode line-breaking rules of
// libunibreak where the build has it, `simpleLineBreaks` elsewhere (the browser build).
std::vector<LineBreak> lineBreaks(const std::string& text);

// Breaks a text into lines no wider than `maxWidth` pixels in `font`, only where the Unicode
// line-breaking rules allow a break (so no line starts with 。 or 、 and no word is cut), and
// at every newline. A single word wider than the line is kept whole, on a line of its own.
std::vector<TextLine> breakLines(TTF_Font* font, const std::string& text, int maxWidth);

// The pixel size of the lines drawn one under the other.
struct TextExtent {
  int width = 0;
  int height = 0;
};
TextExtent measureLines(TTF_Font* font, const std::vector<TextLine>& lines);

// Draws a text broken into lines as `breakLines` does, white on transparent, each line aligned
// within the widest. Returns a surface the caller frees, or null with the reason in `error`.
SDL_Surface* renderText(TTF_Font* font, const std::string& text, int maxWidth, TextAlign align,
                        std::string& error);

}  // namespace fv::sdl
