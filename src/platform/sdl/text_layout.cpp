#include "platform/sdl/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#ifdef FV_HAVE_UNIBREAK
#include <linebreak.h>

#include <mutex>
#endif

#include "platform/sdl/rasteriser.h"

namespace fv::sdl {
namespace {

#ifdef FV_HAVE_UNIBREAK
// The language the breaking rules are tailored to: Japanese when the text holds kana or kanji
// (their UTF-8 lead bytes are 0xE3 to 0xE9), otherwise English.
const char* languageOf(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xE3 && c <= 0xE9) return "ja";
  return "en";
}
#endif

int widthOf(TTF_Font* font, const std::string& text) {
  int w = 0;
  int h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

// A line's bytes without the spaces and newline that end it.
std::string trimmedEnd(const std::string& text, std::size_t from, std::size_t to) {
  while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\n' || text[to - 1] == '\r')) --to;
  return text.substr(from, to - from);
}

}  // namespace

#ifdef FV_HAVE_UNIBREAK
// Where the Unicode line-breaking rules let a line end, one entry a byte.
std::vector<LineBreak> lineBreaks(const std::string& text) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
  std::vector<char> raw(text.size());
  if (!text.empty())
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), languageOf(text),
                        raw.data());
  std::vector<LineBreak> breaks(text.size());
  for (std::size_t i = 0; i < raw.size(); ++i)
    breaks[i] = raw[i] == LINEBREAK_MUSTBREAK    ? LineBreak::Must
                : raw[i] == LINEBREAK_ALLOWBREAK ? LineBreak::Allow
                : raw[i] == LINEBREAK_NOBREAK    ? LineBreak::No
                                                 : LineBreak::InsideChar;
  // The stricter Japanese rule: no line starts with a small kana or the long-vowel mark.
  keepLineStartMarksAttached(text, breaks);
  return breaks;
}
#else
// Without libunibreak, our own breaker keeps the rules the game's texts need.
std::vector<LineBreak> lineBreaks(const std::string& text) { return simpleLineBreaks(text); }
#endif

std::vector<TextLine> breakLines(TTF_Font* font, const std::string& text, int maxWidth) {
  const std::vector<LineBreak> breaks = lineBreaks(text);

  std::vector<TextLine> lines;
  std::size_t start = 0;
  std::size_t fitEnd = 0;  // the last break after `start` up to which the line still fits
  auto emit = [&](std::size_t end) {
    std::string line = trimmedEnd(text, start, end);
    lines.push_back({line, widthOf(font, line)});
    start = end;
    fitEnd = 0;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const LineBreak b = breaks[i];
    if (b != LineBreak::Allow && b != LineBreak::Must) continue;
    const std::size_t end = i + 1;  // the break comes after byte i
    // Greedy: the line ends at the last break that fitted once the next piece no longer fits.
    if (fitEnd > start && widthOf(font, trimmedEnd(text, start, end)) > maxWidth) emit(fitEnd);
    fitEnd = end;
    // A newline, and the end of the text, end the line there.
    if (b == LineBreak::Must) emit(end);
  }
  return lines;
}

TextExtent measureLines(TTF_Font* font, const std::vector<TextLine>& lines) {
  TextExtent e;
  for (const auto& line : lines) e.width = std::max(e.width, line.width);
  e.height = static_cast<int>(lines.size()) * TTF_FontLineSkip(font);
  return e;
}

SDL_Surface* renderText(TTF_Font* font, const std::string& text, int maxWidth, TextAlign align,
                        std::string& error) {
  const std::vector<TextLine> lines = breakLines(font, text, maxWidth);
  const TextExtent extent = measureLines(font, lines);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, extent.width),
                                                    std::max(1, extent.height), 32, kTextureFormat);
  if (!out) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_FillRect(out, nullptr, 0);
  const int skip = TTF_FontLineSkip(font);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.empty()) continue;
    SDL_Surface* line =
        TTF_RenderUTF8_Blended(font, lines[i].text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) {
      error = TTF_GetError();
      SDL_FreeSurface(out);
      return nullptr;
    }
    int x = 0;
    if (align == TextAlign::Center) x = (extent.width - line->w) / 2;
    if (align == TextAlign::Right) x = extent.width - line->w;
    SDL_Rect dst{x, static_cast<int>(i) * skip, line->w, line->h};
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(line, nullptr, out, &dst);
    SDL_FreeSurface(line);
  }
  return out;
}

}  // namespace fv::sdl
