/*
 * Checks a disk cache of rasterised pictures against real files in temporary folders. Each test
 * rasterises a small SVG, stores the surface under its name, source path and size, then loads it
 * again and looks at what comes back. A null surface counts as a miss, and a surface that does
 * come back is freed by the test. The tests cover what makes an entry match, how damaged files are
 * handled and which entry goes when space runs out.
 */
#include "platform/sdl/picture_disk_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/rasteriser.h"
#include "platform/test_support.h"

namespace fv::sdl {
namespace {

std::string square(const char* fill) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10"><rect width="10" height="10" fill=")") +
         fill + R"("/></svg>)";
}

// Size and format are compared first, since the byte count for the memcmp is taken from the first
// surface alone.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  return a->w == b->w && a->h == b->h && a->format->format == b->format->format &&
         std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h) == 0;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
  return out;
}

class PictureDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { art_.write("a.svg", square("#2e7d4f")); }
  // The caller owns the surface and must free it; storing it in the cache does not change that.
  SDL_Surface* rasterise(const std::string& name, int size) {
    std::string error;
    SDL_Surface* s = rasterisePicture(art_.path(), name, size, size, error);
    EXPECT_NE(s, nullptr) << error;
    return s;
  }

  test::TempDir art_;
  test::TempDir cache_;
};

TEST_F(PictureDiskCacheTest, GivesBackThePixelsOnlyForTheSamePictureSizeAndContent) {
  PictureDiskCache disk(cache_.path(), 1 << 20);
  const auto svg = art_.path() / "a.svg";
  EXPECT_EQ(disk.load("a.svg", svg, 32, 32), nullptr);
  SDL_Surface* made = rasterise("a.svg", 32);
  disk.store("a.svg", svg, 32, 32, made);
  SDL_Surface* back = disk.load("a.svg", svg, 32, 32);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(samePixels(made, back));
  SDL_FreeSurface(back);
  SDL_FreeSurface(made);

  EXPECT_EQ(disk.load("a.svg", svg, 16, 16), nullptr);
  art_.write("b.svg", square("#2e7d4f"));
  // This file holds the same bytes as a.svg did when it was stored, so only the name and path can
  // tell the two apart.
  EXPECT_EQ(disk.load("b.svg", art_.path() / "b.svg", 32, 32), nullptr);
  art_.write("a.svg", square("#c0392b"));  // the picture was edited
  EXPECT_EQ(disk.load("a.svg", svg, 32, 32), nullptr);
}

TEST_F(PictureDiskCacheTest, ADamagedFileReadsAsMissingAndIsDeleted) {
  const auto svg = art_.path() / "a.svg";
  const std::vector<std::pair<const char*, void (*)(std::string&)>> damages{
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a flipped pixel", [](std::string& b) { b[b.size() - 5] ^= 0x40; }},
      {"bytes after the pixels", [](std::string& b) { b += "x"; }},
      {"another size in the header", [](std::string& b) { b[8] = 7; }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  for (const auto& [what, damage] : damages) {
    SCOPED_TRACE(what);
    // Every round opens the same folder, so the count of one file below also relies on the round
    // before having removed its damaged file.
    PictureDiskCache disk(cache_.path(), 1 << 20);
    SDL_Surface* made = rasterise("a.svg", 24);
    disk.store("a.svg", svg, 24, 24, made);
    SDL_FreeSurface(made);
    const auto files = filesIn(cache_.path());
    ASSERT_EQ(files.size(), 1u);
    std::string bytes;
    {
      std::ifstream in(files[0], std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    damage(bytes);
    // The temporary stream closes at the end of this statement, so the damaged bytes are written
    // out before the load.
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(disk.load("a.svg", svg, 24, 24), nullptr);
    EXPECT_TRUE(filesIn(cache_.path()).empty());
  }
}

// At four bytes a pixel the three pictures take 1024, 900 and 784 bytes, 2708 before any header,
// against a bound of 2200. Dropping either older one would make room, so the result shows which
// was chosen.
TEST_F(PictureDiskCacheTest, StaysWithinItsBoundByDroppingTheLeastRecentlyUsed) {
  const auto svg = art_.path() / "a.svg";
  // Each 16 x 16 file is a little over 1 KiB: two fit, three do not.
  PictureDiskCache disk(cache_.path(), 2 * 1100);
  for (int size : {16, 15, 14}) {
    SDL_Surface* made = rasterise("a.svg", size);
    disk.store("a.svg", svg, size, size, made);
    SDL_FreeSurface(made);
    if (size == 15) {
      // The oldest is used again, so the middle one goes.
      SDL_Delay(20);
      SDL_Surface* hit = disk.load("a.svg", svg, 16, 16);
      ASSERT_NE(hit, nullptr);
      SDL_FreeSurface(hit);
      SDL_Delay(20);
    }
  }
  EXPECT_LE(disk.diskBytes(), 2u * 1100u);
  for (auto [size, kept] : {std::pair{16, true}, {15, false}, {14, true}}) {
    SDL_Surface* back = disk.load("a.svg", svg, size, size);
    EXPECT_EQ(back != nullptr, kept) << size;
    if (back) SDL_FreeSurface(back);
  }
}

}  // namespace
}  // namespace fv::sdl
