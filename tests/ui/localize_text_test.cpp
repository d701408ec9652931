/*
 * Checks which picture and words LocalizeText puts on an object for a given device language. The
 * parameterised test sets the language, loads one scene holding several combinations of image,
 * label and sprite, and compares each object with the version expected. Two further tests pin down
 * when the choice is made: a running scene keeps its language until it is loaded again, and an
 * object that starts hidden chooses when it is first shown. The order of setting the language,
 * loading and running frames is therefore part of what is tested.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/components.h"
#include "ui/ui_scene.h"

namespace fv::uitest {
namespace {

// Objects with an image and a label, only one of them, a sprite, neither, and one language
// left empty on each side.
const char* const kObjects = R"([
  {"name": "Both", "size": [100, 100], "image": {"picture": "start.svg"},
   "label": {"text": "start"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_jp": "jp.svg", "m_image_en": "en.svg",
     "m_text_jp": "ようこそ", "m_text_en": "Welcome"}}]},
  {"name": "ImageOnly", "size": [100, 100], "image": {"picture": "start.svg"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_jp": "jp.svg", "m_image_en": "en.svg",
     "m_text_jp": "ようこそ", "m_text_en": "Welcome"}}]},
  {"name": "TextOnly", "label": {"text": "start"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_text_jp": "ようこそ", "m_text_en": "Welcome"}}]},
  {"name": "SpriteOnly", "size": [100, 100], "sprite": {"picture": "start.svg"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_jp": "jp.svg", "m_image_en": "en.svg"}}]},
  {"name": "Neither",
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_jp": "jp.svg", "m_image_en": "en.svg",
     "m_text_jp": "ようこそ", "m_text_en": "Welcome"}}]},
  {"name": "NoJapanese", "size": [100, 100], "image": {"picture": "start.svg"},
   "label": {"text": "start"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_en": "en.svg", "m_text_en": "Welcome"}}]},
  {"name": "NoEnglish", "size": [100, 100], "image": {"picture": "start.svg"},
   "label": {"text": "start"},
   "behaviours": [{"type": "LocalizeText", "fields": {
     "m_image_jp": "jp.svg", "m_text_jp": "ようこそ"}}]}
])";

// One device language and whether it gets the Japanese versions.
struct LanguageCase {
  // Compared by the language it names, so a new row needs a region part as well, such as "ja-JP":
  // the test name generator below relies on the hyphen.
  const char* tag;
  bool japanese;
};

// Names the case in failure messages.
void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << '"' << c.tag << '"';
}

class LocalizeTextTest : public UiSceneTest {
 protected:
  // The pictures the scenes refer to are written before any test loads a scene.
  LocalizeTextTest() {
    for (const char* p : {"start.svg", "jp.svg", "en.svg"}) writePicture(p);
  }
  // Looks the object up afresh on each call, so it stays valid after a scene is reloaded. The
  // object must have an Image, as the result is used without a null check; text() needs a Label in
  // the same way.
  std::string picture(const std::string& name) { return object(name).get<Image>()->picture(); }
  std::string text(const std::string& name) { return object(name).get<Label>()->text(); }
};

// Kept apart from the base fixture so that the plain tests below can use the same helpers without
// needing a parameter.
class LocalizeTextLanguageTest : public LocalizeTextTest,
                                 public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LocalizeTextLanguageTest, EveryObjectShowsTheVersionForTheDeviceLanguage) {
  // Set before the load, because a change made afterwards would not show in this scene.
  device_.language = GetParam().tag;
  ASSERT_TRUE(load(kObjects));
  const bool jp = GetParam().japanese;
  // Returns a std::string so that the comparisons are by content and not by pointer. With jp true,
  // pick("jp.svg", "en.svg") gives "jp.svg".
  auto pick = [jp](const char* japanese, const char* english) {
    return std::string(jp ? japanese : english);
  };

  EXPECT_EQ(picture("Both"), pick("jp.svg", "en.svg"));
  EXPECT_EQ(text("Both"), pick("ようこそ", "Welcome"));
  EXPECT_EQ(picture("ImageOnly"), pick("jp.svg", "en.svg"));
  EXPECT_EQ(text("TextOnly"), pick("ようこそ", "Welcome"));
  // A sprite is drawn by a different component from an image, so its picture is read through
  // SpriteRenderer.
  EXPECT_EQ(object("SpriteOnly").get<SpriteRenderer>()->picture(), pick("jp.svg", "en.svg"));
  // The scene gives this object nothing but the behaviour, and a count of one shows that no image
  // or label was added to hold the version.
  EXPECT_EQ(object("Neither").components().size(), 1u);
  // A language left empty is shown empty: no picture and no words, never the other language.
  EXPECT_EQ(picture("NoJapanese"), pick("", "en.svg"));
  EXPECT_EQ(text("NoJapanese"), pick("", "Welcome"));
  EXPECT_EQ(picture("NoEnglish"), pick("jp.svg", ""));
  EXPECT_EQ(text("NoEnglish"), pick("ようこそ", ""));
}

// Only the Japanese tag selects Japanese; the other languages, Chinese among them, fall back to
// English.
INSTANTIATE_TEST_SUITE_P(Languages, LocalizeTextLanguageTest,
                         ::testing::Values(LanguageCase{"ja-JP", true},
                                           LanguageCase{"en-US", false},
                                           LanguageCase{"fr-FR", false},
                                           LanguageCase{"zh-CN", false}, LanguageCase{"", false}),
                         [](const auto& info) {
                           std::string tag = info.param.tag;
                           // Test names may not be empty, so an empty tag gets a word of its own.
                           if (tag.empty()) return std::string("Undetermined");
                           // Hyphens are not allowed in test names, so "ja-JP" becomes "jaJP". A
                           // tag without a hyphen would make find return npos, and erase would
                           // then throw.
                           tag.erase(tag.find('-'), 1);
                           return tag;
                         });

TEST_F(LocalizeTextTest, ALanguageChangeShowsOnlyAtTheNextSceneStart) {
  ASSERT_TRUE(load(kObjects));
  device_.language = "ja-JP";
  // Several frames run so that a behaviour which checked the language on each update would be
  // caught.
  for (int i = 0; i < 3; ++i) engine_->frame();
  EXPECT_EQ(picture("Both"), "en.svg");
  EXPECT_EQ(text("Both"), "Welcome");

  // Loading the scene again starts its behaviours afresh, and now they see the Japanese setting.
  ASSERT_TRUE(engine_->loadSceneNow("Test")) << engine_->lastError();
  EXPECT_EQ(picture("Both"), "jp.svg");
  EXPECT_EQ(text("Both"), "ようこそ");
}

TEST_F(LocalizeTextTest, AnObjectShownLaterTakesItsLanguageWhenFirstShown) {
  device_.language = "ja-JP";
  ASSERT_TRUE(load(R"([
    {"name": "Sign", "active": false, "label": {"text": "start"},
     "behaviours": [{"type": "LocalizeText", "fields": {
       "m_text_jp": "ようこそ", "m_text_en": "Welcome"}}]}
  ])"));
  // The hidden object still has the words written in the scene, although the language was already
  // Japanese at the load.
  EXPECT_EQ(text("Sign"), "start");
  object("Sign").setActive(true);
  // The text is checked after a frame has run, not straight after the object is made active.
  engine_->frame();
  EXPECT_EQ(text("Sign"), "ようこそ");
}

}  // namespace
}  // namespace fv::uitest
