#include "soundgen/clips.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fv::soundgen {
namespace {

// -1 dBFS: no clip may come closer to full scale than this.
const double kPeakLimit = std::pow(10.0, -1.0 / 20.0);

// What each clip must be: its file name and the range its length must fall in.
struct Expected {
  std::string file;
  double minSeconds, maxSeconds;
};

// The fifteen effects in the order the game binds its sound sources, then the tune.
const Expected kExpected[] = {
    {"locked.wav", 0.1, 1.5},        {"click.wav", 0.1, 1.5}, {"item.wav", 0.1, 1.5},
    {"unlock.wav", 0.1, 1.5},        {"door.wav", 0.1, 1.5},  {"slide.wav", 0.1, 1.5},
    {"acc.wav", 0.1, 1.5},           {"paper.wav", 0.1, 1.5}, {"cabi.wav", 0.1, 1.5},
    {"tap.wav", 0.1, 1.5},           {"bite1.wav", 0.1, 1.5}, {"bite2.wav", 0.1, 1.5},
    {"cloth.wav", 0.1, 1.5},         {"water.wav", 0.1, 1.5}, {"lever.wav", 0.1, 1.5},
    {"winter_tune.wav", 20.0, 40.0},
};

// Every clip rendered once for the whole suite; the tune takes a moment.
class Clips : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    rendered_ = new std::map<std::string, Signal>;
    for (const ClipRecipe& recipe : clipRecipes())
      (*rendered_)[std::string(recipe.file)] = recipe.make();
  }
  static void TearDownTestSuite() {
    delete rendered_;
    rendered_ = nullptr;
  }
  static const Signal& clip(const std::string& file) { return rendered_->at(file); }

  static std::map<std::string, Signal>* rendered_;
};
std::map<std::string, Signal>* Clips::rendered_ = nullptr;

double rmsOfSpan(const Signal& s, std::size_t from, std::size_t count) {
  return rmsOf(Signal(s.begin() + static_cast<std::ptrdiff_t>(from),
                      s.begin() + static_cast<std::ptrdiff_t>(from + count)));
}

TEST_F(Clips, AreTheSixteenTheGamePlays) {
  const auto& recipes = clipRecipes();
  ASSERT_EQ(recipes.size(), std::size(kExpected));
  for (std::size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(recipes[i].file, kExpected[i].file);
  EXPECT_EQ(recipes.back().file, kTuneFile);
}

TEST_F(Clips, AreAudibleUnclippedCentredAndOfTheirLength) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.file);
    const Signal& s = clip(e.file);
    EXPECT_GE(secondsOf(s), e.minSeconds);
    EXPECT_LE(secondsOf(s), e.maxSeconds);
    EXPECT_LT(peakOf(s), kPeakLimit);
    EXPECT_GT(peakOf(s), 0.3);
    EXPECT_GT(rmsOf(s), 0.01);  // -40 dBFS
    EXPECT_LT(std::abs(meanOf(s)), 0.001);
  }
}

TEST_F(Clips, EffectsStartAndEndAtRest) {
  for (const Expected& e : kExpected) {
    if (e.file == kTuneFile) continue;
    SCOPED_TRACE(e.file);
    const Signal& s = clip(e.file);
    EXPECT_LT(std::abs(s.front()), 0.01);
    EXPECT_LT(std::abs(s.back()), 0.001);
    // The last 10 ms are a fade, far below the clip's own level.
    EXPECT_LT(rmsOfSpan(s, s.size() - samplesFor(0.01), samplesFor(0.01)), 0.1 * rmsOf(s));
  }
}

TEST_F(Clips, TuneLoopsWithoutASeam) {
  const Signal& s = clip(std::string(kTuneFile));
  const std::size_t n = s.size();
  // How far a sample strays from the straight line through the two before it. Music is smooth at
  // this scale; a seam (a step, or a reverb tail that stops dead) shows as a large miss.
  const auto miss = [&s, n](std::size_t i) {
    return std::abs(s[i % n] - 2.0 * s[(i + n - 1) % n] + s[(i + n - 2) % n]);
  };
  double squares = 0.0;
  for (std::size_t i = 2; i < n; ++i) squares += miss(i) * miss(i);
  const double usual = std::sqrt(squares / static_cast<double>(n - 2));
  EXPECT_LT(miss(n), 3.0 * usual);
  EXPECT_LT(miss(n + 1), 3.0 * usual);
  // Neither end is a silent gap: the music plays on through the join.
  const std::size_t half = samplesFor(0.5);
  EXPECT_GT(rmsOfSpan(s, 0, half), 0.25 * rmsOf(s));
  EXPECT_GT(rmsOfSpan(s, s.size() - half, half), 0.25 * rmsOf(s));
}

TEST_F(Clips, WriteAllRendersTheSameBytesAgain) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("fv_sounds_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::vector<std::filesystem::path> written = writeAllClips(dir / "nested");
  ASSERT_EQ(written.size(), std::size(kExpected));
  for (const std::filesystem::path& path : written) {
    SCOPED_TRACE(path.string());
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(bytes == encodeWav(clip(path.filename().string())));
  }
  std::filesystem::remove_all(dir);
}

TEST_F(Clips, WriteAllNamesAFolderItCannotMake) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("fv_not_a_folder_" + std::to_string(::getpid()));
  std::ofstream(dir) << "a file where the folder should go";
  try {
    writeAllClips(dir / "sounds");
    FAIL() << "a folder under a file cannot be made";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("fv_not_a_folder"), std::string::npos) << error.what();
  }
  std::filesystem::remove(dir);
}

}  // namespace
}  // namespace fv::soundgen
