#include "platform/sdl/texture_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace fv::sdl {
namespace {

// A software renderer on a small surface to make real textures with.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    // The software renderer draws into target_, so it has to go before the surface is freed.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }

  SDL_Texture* texture(int size) {
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size,
                             size);
  }
  static TextureKey picture(const std::string& name, int size = 16) {
    return {TextureKey::Kind::Picture, name, size, size, 0};
  }

  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// A 16 x 16 texture is 1 KiB; the budget holds three.
constexpr std::size_t kThree = 3 * 16 * 16 * 4;

TEST_F(TextureCacheTest, EvictsTheLeastRecentlyUsedPastTheBudget) {
  TextureCache cache(kThree);
  cache.insert(picture("a"), texture(16), 16, 16);
  cache.insert(picture("b"), texture(16), 16, 16);
  cache.insert(picture("c"), texture(16), 16, 16);
  EXPECT_EQ(cache.bytes(), kThree);
  EXPECT_EQ(cache.evictions(), 0u);

  cache.beginFrame();
  ASSERT_NE(cache.find(picture("a")), nullptr);  // a is now newer than b
  cache.insert(picture("d"), texture(16), 16, 16);
  EXPECT_FALSE(cache.contains(picture("b")));
  EXPECT_TRUE(cache.contains(picture("a")));
  EXPECT_TRUE(cache.contains(picture("c")));
  EXPECT_TRUE(cache.contains(picture("d")));
  EXPECT_EQ(cache.evictions(), 1u);
  EXPECT_EQ(cache.bytes(), kThree);

  // contains() is no use: c stays the oldest and goes next.
  cache.beginFrame();
  EXPECT_TRUE(cache.contains(picture("c")));
  cache.insert(picture("e"), texture(16), 16, 16);
  EXPECT_FALSE(cache.contains(picture("c")));
  EXPECT_EQ(cache.evictions(), 2u);
}

TEST_F(TextureCacheTest, KeysDifferBySizeAndKind) {
  // Room for twelve such textures, so a miss below comes from the key and not from an eviction.
  TextureCache cache(kThree * 4);
  cache.insert(picture("a", 16), texture(16), 16, 16);
  EXPECT_EQ(cache.find(picture("a", 8)), nullptr);
  EXPECT_EQ(cache.find({TextureKey::Kind::Text, "a", 16, 16, 0}), nullptr);
  const CachedTexture* hit = cache.find(picture("a", 16));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->width, 16);
  EXPECT_EQ(hit->bytes, 16u * 16u * 4u);
}

TEST_F(TextureCacheTest, ATextureOverTheBudgetStaysAloneAndReplacingKeepsCount) {
  TextureCache cache(kThree);
  cache.insert(picture("a"), texture(16), 16, 16);
  cache.insert(picture("b"), texture(16), 16, 16);
  cache.beginFrame();
  cache.insert(picture("big", 64), texture(64), 64, 64);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.contains(picture("big", 64)));
  EXPECT_EQ(cache.bytes(), 64u * 64u * 4u);
  EXPECT_EQ(cache.evictions(), 2u);

  cache.insert(picture("big", 64), texture(64), 64, 64);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 64u * 64u * 4u);
  EXPECT_EQ(cache.evictions(), 2u);

  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, AheadOfNeedTheLikeliestAreKeptAndWhatTheFrameUsesIsNeverEvicted) {
  TextureCache cache(kThree);
  cache.insert(picture("here"), texture(16), 16, 16);  // the frame draws it
  cache.setWanted({picture("next"), picture("then"), picture("later")});

  // Two fit beside what the frame uses; a likelier one makes room by evicting a less likely one.
  ASSERT_NE(cache.insertAhead(picture("later"), texture(16), 16, 16), nullptr);
  ASSERT_NE(cache.insertAhead(picture("next"), texture(16), 16, 16), nullptr);
  ASSERT_NE(cache.insertAhead(picture("then"), texture(16), 16, 16), nullptr);
  EXPECT_FALSE(cache.contains(picture("later")));
  EXPECT_EQ(cache.evictions(), 1u);

  // Neither a less likely nor an unwanted one displaces anything now.
  EXPECT_EQ(cache.insertAhead(picture("later"), texture(16), 16, 16), nullptr);
  EXPECT_EQ(cache.insertAhead(picture("stray"), texture(16), 16, 16), nullptr);
  EXPECT_FALSE(cache.contains(picture("later")));
  EXPECT_FALSE(cache.contains(picture("stray")));
  EXPECT_EQ(cache.evictions(), 1u);
  EXPECT_EQ(cache.bytes(), kThree);

  // The player moves: the next frame draws "then" and a large new picture. What that frame
  // uses stays even past the budget; the old view, now unwanted, goes first though it is more
  // recent, then the wanted "next".
  cache.beginFrame();
  ASSERT_NE(cache.find(picture("then")), nullptr);
  cache.insert(picture("big", 32), texture(32), 32, 32);
  EXPECT_FALSE(cache.contains(picture("here")));
  EXPECT_FALSE(cache.contains(picture("next")));
  EXPECT_TRUE(cache.contains(picture("then")));
  EXPECT_TRUE(cache.contains(picture("big", 32)));
  EXPECT_EQ(cache.bytesInUse(), cache.bytes());
  cache.setBudget(0);
  EXPECT_EQ(cache.size(), 2u);

  // Once another frame draws nothing of them, they go like any other.
  cache.beginFrame();
  cache.setBudget(kThree);
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, RoomIsMadeBeforeANewTextureExistsAsInsertingItWouldMakeIt) {
  constexpr std::size_t kOne = 16 * 16 * 4;
  TextureCache cache(kThree);
  cache.insert(picture("here"), texture(16), 16, 16);  // the frame draws it
  cache.setWanted({picture("next"), picture("later")});
  cache.insertAhead(picture("next"), texture(16), 16, 16);
  cache.insertAhead(picture("later"), texture(16), 16, 16);

  // The frame needs one more: the least likely goes before it is made, and nothing after.
  cache.makeRoom(picture("now"), kOne, false);
  EXPECT_FALSE(cache.contains(picture("later")));
  EXPECT_EQ(cache.bytes(), 2 * kOne);
  cache.insert(picture("now"), texture(16), 16, 16);
  EXPECT_EQ(cache.evictions(), 1u);
  EXPECT_EQ(cache.bytes(), kThree);

  // Ahead of need, nothing likelier than the newcomer goes, and a replacement counts the room
  // of the one it replaces; what the frame uses never goes.
  cache.makeRoom(picture("stray"), kOne, true);
  cache.makeRoom(picture("next"), kOne, true);
  cache.makeRoom(picture("bigger"), 4 * kOne, false);
  EXPECT_TRUE(cache.contains(picture("here")));
  EXPECT_TRUE(cache.contains(picture("now")));
  EXPECT_FALSE(cache.contains(picture("next")));
  EXPECT_EQ(cache.evictions(), 2u);
}

TEST_F(TextureCacheTest, UnwantedTexturesGoBeforeWantedOnesWhateverTheirAge) {
  TextureCache cache(kThree);
  cache.setWanted({picture("near")});
  ASSERT_NE(cache.insertAhead(picture("near"), texture(16), 16, 16), nullptr);
  cache.insert(picture("old text"), texture(16), 16, 16);
  cache.insert(picture("new text"), texture(16), 16, 16);
  cache.beginFrame();
  cache.insert(picture("now"), texture(16), 16, 16);
  EXPECT_TRUE(cache.contains(picture("near")));
  EXPECT_FALSE(cache.contains(picture("old text")));
  EXPECT_TRUE(cache.contains(picture("new text")));
}

}  // namespace
}  // namespace fv::sdl
