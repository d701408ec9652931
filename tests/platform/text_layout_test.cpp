#include "platform/sdl/text_layout.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/rasteriser.h"
#include "platform/test_support.h"

namespace fv::sdl {
namespace {

class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(TTF_Init(), 0);
    font_ = TTF_OpenFont(test::kFontPath.string().c_str(), 42);
    ASSERT_TRUE(font_) << TTF_GetError();
  }
  static void TearDownTestSuite() {
    TTF_CloseFont(font_);
    TTF_Quit();
  }

  static std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
  }
  static int width(const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, s.c_str(), &w, &h);
    return w;
  }

  static TTF_Font* font_;
};
TTF_Font* TextLayout::font_ = nullptr;

// Characters a Japanese line must never start with. (The rules let a small kana start one.)
bool startsBadly(const std::string& line) {
  for (const char* mark : {"。", "、", "！", "？", "）", "」"})
    if (line.rfind(mark, 0) == 0) return true;
  return false;
}

TEST_F(TextLayout, EveryWidthKeepsTheRulesOfBothLanguages) {
  const std::vector<std::string> samples{
      "A little key. It fits a panel?", "The house is snowed in. Find a way out before dawn.",
      "すべて見つけました。遊んでくれてありがとう！",
      "小さな鍵。パネルに合いそう？「ゆき」と書いてある、ちょっと古いメモ。"};
  for (const std::string& text : samples) {
    std::string joined;
    for (char c : text)
      if (c != ' ') joined += c;
    for (int w = 60; w <= width(text) + 40; w += 17) {
      const auto lines = breakLines(font_, text, w);
      std::string again;
      for (const auto& line : lines) {
        SCOPED_TRACE(text + " at " + std::to_string(w) + " px: line '" + line.text + "'");
        EXPECT_FALSE(startsBadly(line.text));
        EXPECT_EQ(line.width, width(line.text));
        // Only a piece that cannot be broken may be wider than the line.
        if (line.width > w) {
          EXPECT_EQ(breakLines(font_, line.text, w).size(), 1u);
        }
        for (char c : line.text)
          if (c != ' ') again += c;
      }
      EXPECT_EQ(again, joined) << "every character is kept, in order, at " << w << " px";
    }
  }
}

TEST_F(TextLayout, EnglishBreaksBetweenWordsAndNewlinesEndLines) {
  const int w = width("A little key. It") + 1;
  EXPECT_EQ(texts(breakLines(font_, "A little key. It fits a panel?", w)),
            (std::vector<std::string>{"A little key. It", "fits a panel?"}));
  // A word longer than the line stays whole.
  EXPECT_EQ(texts(breakLines(font_, "a gingerbreadhouse", width("a ginger"))),
            (std::vector<std::string>{"a", "gingerbreadhouse"}));
  EXPECT_EQ(texts(breakLines(font_, "Dear friend,\n\nwelcome!", 2000)),
            (std::vector<std::string>{"Dear friend,", "", "welcome!"}));
}

TEST_F(TextLayout, TheFullStopStaysWithTheWordBeforeIt) {
  // Room for exactly the first sentence but its full stop: the stop must not start a line.
  const std::string text = "見つけました。遊んでくれて";
  const auto lines = breakLines(font_, text, width("見つけました"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_FALSE(startsBadly(lines[1].text));
  EXPECT_EQ(lines[0].text.find("。"), std::string::npos);
}

TEST_F(TextLayout, RenderedLinesStackAtTheLineSkip) {
  std::string error;
  SDL_Surface* s = renderText(font_, "one\ntwo\nthree", 2000, TextAlign::Left, error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->h, 3 * TTF_FontLineSkip(font_));
  EXPECT_EQ(s->w, width("three"));
  // The pictures' format: one set of the driver's programs draws both.
  EXPECT_EQ(s->format->format, kTextureFormat);
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace fv::sdl
