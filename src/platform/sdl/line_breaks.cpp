#include "platform/sdl/line_breaks.h"

#include <algorithm>
#include <array>

namespace fv::sdl {
namespace {

// The Japanese characters between which a line may end: CJK punctuation, kana, kanji and the
// full-width forms.
bool isJapanese(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that must not start a line: closing punctuation, the middle dot, the long-vowel mark
// and the small kana.
constexpr std::array<char32_t, 34> kNoLineStart{
    U'。', U'、', U'！', U'？', U'）', U'」', U'』', U'・', U'ー', U'ぁ', U'ぃ', U'ぅ',
    U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ', U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ',
    U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'，', U'．', U'：', U'；', U'〕'};
// Brackets that must not end a line.
constexpr std::array<char32_t, 4> kNoLineEnd{U'「', U'『', U'（', U'〔'};

bool isLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isLetterOrDigit(char32_t c) { return isLetter(c) || (c >= U'0' && c <= U'9'); }

template <std::size_t N>
bool among(char32_t c, const std::array<char32_t, N>& set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// Decodes the character starting at `i` and returns its length in bytes (1 for a stray byte).
std::size_t decode(const std::string& text, std::size_t i, char32_t& c) {
  const auto b = static_cast<unsigned char>(text[i]);
  std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  if (i + n > text.size()) n = 1;
  if (n == 1) {
    c = b;
    return 1;
  }
  c = b & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) {
    const auto cont = static_cast<unsigned char>(text[i + k]);
    if ((cont & 0xC0) != 0x80) {
      c = b;
      return 1;
    }
    c = (c << 6) | (cont & 0x3F);
  }
  return n;
}

}  // namespace

std::vector<LineBreak> simpleLineBreaks(const std::string& text) {
  std::vector<LineBreak> breaks(text.size(), LineBreak::No);
  // Each character's start, length and code point.
  struct Char {
    std::size_t start, size;
    char32_t code;
  };
  std::vector<Char> chars;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = decode(text, i, c);
    chars.push_back({i, n, c});
    i += n;
  }
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const Char& c = chars[k];
    const std::size_t last = c.start + c.size - 1;
    for (std::size_t b = c.start; b < last; ++b) breaks[b] = LineBreak::InsideChar;
    if (c.code == U'\n') {
      breaks[last] = LineBreak::Must;
      continue;
    }
    if (k + 1 == chars.size()) break;
    const char32_t next = chars[k + 1].code;
    const bool japanese = isJapanese(c.code) || isJapanese(next);
    // Spaces run together: the break comes after the last of them.
    if (c.code == U' ' && next != U' ') {
      breaks[last] = LineBreak::Allow;
    } else if (c.code == U'-' && k > 0 && isLetter(chars[k - 1].code) && isLetter(next)) {
      breaks[last] = LineBreak::Allow;  // a hyphenated word, after its hyphen
    } else if (japanese && (isJapanese(c.code) || isLetterOrDigit(c.code)) &&
               (isJapanese(next) || isLetterOrDigit(next)) && !among(next, kNoLineStart) &&
               !among(c.code, kNoLineEnd)) {
      // Between two Japanese characters, and between Japanese and a Latin word or a number.
      breaks[last] = LineBreak::Allow;
    }
  }
  if (!breaks.empty()) breaks.back() = LineBreak::Must;
  return breaks;
}


void keepLineStartMarksAttached(const std::string& text, std::vector<LineBreak>& breaks) {
  for (std::size_t i = 0; i < text.size() && i < breaks.size();) {
    char32_t c = 0;
    const std::size_t n = decode(text, i, c);
    if (i > 0 && among(c, kNoLineStart) && breaks[i - 1] == LineBreak::Allow)
      breaks[i - 1] = LineBreak::No;
    i += n;
  }
}

}  // namespace fv::sdl
