#include "platform/sdl/line_breaks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/sdl/text_layout.h"

namespace fv::sdl {
namespace {

// The text cut at every break allowed, with "|" between the pieces.
std::string pieces(const std::string& text, const std::vector<LineBreak>& breaks) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (breaks[i] == LineBreak::Allow || (breaks[i] == LineBreak::Must && i + 1 < text.size()))
      out += '|';
  }
  return out;
}
std::string pieces(const std::string& text) { return pieces(text, simpleLineBreaks(text)); }

TEST(SimpleLineBreaks, BreaksWhereTheRulesOfBothLanguagesAllow) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"A little key.", "A |little |key."},
      {"two  spaces", "two  |spaces"},  // after the last space of a run
      {"line\nnext", "line\n|next"},
      {"well-known", "well-|known"},  // Latin breaks at spaces and after a word's hyphen
      {"-5 and 3-", "-5 |and |3-"},
      {"雪のkey、5つ", "雪|の|key、|5|つ"},  // Japanese breaks beside Latin words and numbers
      {"雪の家", "雪|の|家"},
      {"見つけた。遊ぶ、", "見|つ|け|た。|遊|ぶ、"},  // never before 。 or 、
      {"本当！？いい", "本|当！？|い|い"},
      {"「ゆき」と書く", "「ゆ|き」|と|書|く"},  // never after 「, never before 」
      {"『鍵』（古い）", "『鍵』|（古|い）"},
      {"ちょっとキャッシュ", "ちょっ|と|キャッ|シュ"},  // small kana stay with the one before
      {"ケーキ・パン", "ケー|キ・|パ|ン"},  // nor before ー or ・
      {"鍵 key 鍵", "鍵 |key |鍵"},
  };
  for (const Case& c : cases) EXPECT_EQ(pieces(c.text), c.expected) << c.text;
}

TEST(SimpleLineBreaks, EndsTheTextAndNeverCutsACharacter) {
  EXPECT_TRUE(simpleLineBreaks("").empty());
  const std::string text = "雪 a\xE3";  // a stray lead byte at the end is a character of its own
  const std::vector<LineBreak> breaks = simpleLineBreaks(text);
  ASSERT_EQ(breaks.size(), text.size());
  EXPECT_EQ(breaks[0], LineBreak::InsideChar);
  EXPECT_EQ(breaks[1], LineBreak::InsideChar);
  EXPECT_EQ(breaks[2], LineBreak::No);
  EXPECT_EQ(breaks[3], LineBreak::Allow);
  EXPECT_EQ(breaks.back(), LineBreak::Must);
}

// Every string of the content's JSON files that a player can read: those with a space or a
// character outside ASCII (names of objects and files have neither), but for the notes to the
// content's editors under "comment".
void readableStrings(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    for (unsigned char c : s)
      if (c == ' ' || c >= 0x80) {
        out.push_back(s);
        break;
      }
  } else if (value.is_object()) {
    for (const auto& [key, v] : value.items())
      if (key != "comment") readableStrings(v, out);
  } else if (value.is_array()) {
    for (const auto& v : value) readableStrings(v, out);
  }
}

// The browser build breaks lines with its own breaker; on every text the game shows it allows
// the breaks the desktop's breaker allows, so a label is laid out the same on both.
TEST(SimpleLineBreaks, AgreesWithTheLayoutsBreakerOnEveryTextOfTheGame) {
  std::vector<std::string> texts;
  const std::filesystem::path content = std::filesystem::path(FV_SOURCE_DIR) / "content";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    readableStrings(nlohmann::json::parse(in), texts);
  }
  ASSERT_GT(texts.size(), 200u);
  for (const std::string& text : texts) EXPECT_EQ(pieces(text), pieces(text, lineBreaks(text)));
}

}  // namespace
}  // namespace fv::sdl
