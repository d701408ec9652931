// Every word of the game, in both languages, fits the label that shows it on a 1080 x 1920
// phone, drawn with the game's own face and line breaking, and the face has every glyph.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/shipped_content.h"
#include "engine/components.h"
#include "platform/sdl/text_layout.h"
#include "platform/test_support.h"

namespace fv::contenttest {
namespace {

constexpr float kPhoneScale = 1080.0f / 720.0f;

// The code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// One text as a label shows it.
struct Shown {
  std::string where;  // scene, object and language
  std::string text;
  const GameObject* label;
};

class ShippedWords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scenes_ = new ShippedScenes();
    ASSERT_EQ(TTF_Init(), 0);
  }
  static void TearDownTestSuite() {
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    TTF_Quit();
    delete scenes_;
  }

  static TTF_Font* font(int px) {
    if (!fonts_.count(px)) fonts_[px] = TTF_OpenFont(test::kFontPath.string().c_str(), px);
    return fonts_[px];
  }

  // Every text a label shows: its own, both languages' of its LocalizeText, and the hints the
  // hint panel's text labels show.
  static std::vector<Shown> everyText() {
    std::vector<Shown> out;
    const GameObject* hintLabel = nullptr;
    for (const auto& scene : scenes_->scenes()) {
      for (const GameObject* o : scene->allObjects()) {
        if (!o->get<Label>()) continue;
        const std::string at = scene->name() + ": '" + o->name() + "'";
        out.push_back({at, o->get<Label>()->text(), o});
        if (auto it = scenes_->localised().find(o->name()); it != scenes_->localised().end()) {
          out.push_back({at + " in English", it->second.textEn, o});
          out.push_back({at + " in Japanese", it->second.textJp, o});
        }
        if (o->name() == "hintText1") hintLabel = o;
      }
    }
    EXPECT_TRUE(hintLabel);
    std::ifstream in(kContent / "levels" / "hints.json");
    const auto hints = nlohmann::json::parse(in, nullptr, false);
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& j, const std::string& lang) {
          if (j.is_string() && !lang.empty()) out.push_back({"a hint in " + lang, j, hintLabel});
          if (j.is_array())
            for (const auto& v : j) walk(v, lang);
          if (j.is_object())
            for (const auto& [k, v] : j.items()) walk(v, k == "en" || k == "ja" ? k : lang);
        };
    if (hintLabel) walk(hints, "");
    return out;
  }

  static ShippedScenes* scenes_;
  static std::map<int, TTF_Font*> fonts_;
};
ShippedScenes* ShippedWords::scenes_ = nullptr;
std::map<int, TTF_Font*> ShippedWords::fonts_;

TEST_F(ShippedWords, EveryTextFitsItsLabelInBothLanguages) {
  int measured = 0;
  for (const Shown& s : everyText()) {
    if (s.text.empty()) continue;
    const Label& label = *s.label->get<Label>();
    const Vec2 box = canvasSize(*s.label);
    const float scaleY = std::abs(s.label->worldScale().y);
    const int px = static_cast<int>(std::lround(label.fontSize() * scaleY * kPhoneScale));
    const int wrap = static_cast<int>(std::lround(box.x * kPhoneScale));
    TTF_Font* f = font(px);
    ASSERT_TRUE(f) << TTF_GetError();
    const auto lines = sdl::breakLines(f, s.text, wrap);
    const auto extent = sdl::measureLines(f, lines);
    ++measured;
    EXPECT_LE(extent.width, wrap) << s.where << ": \"" << s.text << "\" is " << extent.width
                                  << " px wide in a " << wrap << " px label";
    // The glyphs of n lines: n - 1 line skips and the body of the last line (an em and a
    // fifth for accents and descenders); the leading around them draws nothing.
    const long inked = std::lround((lines.size() - 1) * TTF_FontLineSkip(f) + 1.2 * px);
    EXPECT_LE(inked, std::lround(box.y * kPhoneScale))
        << s.where << ": \"" << s.text << "\" takes " << lines.size() << " lines, " << inked
        << " px, in a label " << std::lround(box.y * kPhoneScale) << " px high";
  }
  EXPECT_GT(measured, 100);
}

TEST_F(ShippedWords, TheFaceHasEveryGlyphOfEveryText) {
  TTF_Font* f = font(42);
  ASSERT_TRUE(f) << TTF_GetError();
  std::set<char32_t> missing;
  for (const Shown& s : everyText())
    for (char32_t c : codePoints(s.text))
      if (c != '\n' && !TTF_GlyphIsProvided32(f, c)) missing.insert(c);
  for (char32_t c : missing)
    ADD_FAILURE() << "the face has no glyph for U+" << std::hex << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace fv::contenttest
