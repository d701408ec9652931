#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace fv::sdl {

// What a cached texture was made from. Pictures are keyed by their pixel size, texts by the
// font's pixel size, the wrap width and the alignment.
struct TextureKey {
  enum class Kind { Picture, Text };
  Kind kind = Kind::Picture;
  std::string name;  // the picture's path below the art folder, or the text itself
  int width = 0;     // picture: pixel width; text: wrap width in pixels
  int height = 0;    // picture: pixel height; text: font size in pixels
  int align = 0;     // text only: left, centre or right
  friend bool operator==(const TextureKey&, const TextureKey&) = default;
};

// Hashes a key for the cache's index.
struct TextureKeyHash {
  std::size_t operator()(const TextureKey& key) const;
};

// A texture the cache owns, with its own size in pixels.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  std::size_t bytes = 0;
  // Every pixel is fully opaque, so an untinted, unturned copy needs no blending.
  bool opaque = false;
};

// Textures by key, within a byte budget: inserting past the budget destroys the least recently
// used ones. The newest texture always stays, even when it alone is over the budget, because
// the frame that made it is about to draw it.
class TextureCache {
 public:
  explicit TextureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture for this key, now the most recently used, or null.
  const CachedTexture* find(const TextureKey& key);
  // Whether the key is cached, without counting as a use.
  bool contains(const TextureKey& key) const { return index_.count(key) != 0; }
  // Takes ownership of a texture of width x height pixels (replacing one with the same key),
  // then evicts down to the budget.
  const CachedTexture* insert(TextureKey key, SDL_Texture* texture, int width, int height,
                              bool opaque = false);
  // Destroys every texture, e.g. after the render device was lost.
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  std::size_t size() const { return index_.size(); }
  std::uint64_t evictions() const { return evictions_; }

 private:
  struct Entry {
    TextureKey key;
    CachedTexture value;
  };
  void erase(std::list<Entry>::iterator it);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t evictions_ = 0;
  // Most recently used first.
  std::list<Entry> order_;
  std::unordered_map<TextureKey, std::list<Entry>::iterator, TextureKeyHash> index_;
};

}  // namespace fv::sdl
