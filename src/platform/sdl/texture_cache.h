#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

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
  // A quick picture at a fraction of the key's pixel size, drawn scaled up until the sharp one
  // replaces it.
  bool standIn = false;
};

// Textures by key, within a byte budget: the working set of the screen.
//
// What the frame being drawn (or, between frames, the last frame drawn) uses is never evicted,
// even when it alone is over the budget. The rest is ranked: the textures the next frames are
// likely to need (setWanted, likeliest first), then everything else. Past the budget, the
// unwanted go first, least recently used first, then the wanted from the least likely up. A
// texture made ahead of need is only kept if room can be made by evicting what is less likely.
class TextureCache {
 public:
  explicit TextureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A new frame begins: from now on only what this frame finds or inserts is in use.
  void beginFrame() { ++frame_; }
  // The keys the next frames are likely to need, likeliest first, replacing the last list.
  void setWanted(const std::vector<TextureKey>& keys);
  // A new budget (the screen changed size); evicts down to it.
  void setBudget(std::size_t budgetBytes);

  // The texture for this key, now in use by the frame and the most recently used, or null.
  const CachedTexture* find(const TextureKey& key);
  // Whether the key is cached, without counting as a use.
  bool contains(const TextureKey& key) const { return index_.count(key) != 0; }
  // The texture for this key without counting as a use, or null.
  const CachedTexture* peek(const TextureKey& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->value;
  }
  // Whether the frame uses the key.
  bool inUse(const TextureKey& key) const {
    auto it = index_.find(key);
    return it != index_.end() && it->second->usedFrame == frame_;
  }
  // Whether a texture of `bytes` made ahead for this key would be kept.
  bool hasRoomAhead(const TextureKey& key, std::size_t bytes) const;
  // Evicts what the budget needs gone before a texture of `bytes` for this key is made (in place
  // of the one with the same key, if any), so that the new one and the old ones never exist
  // together over the budget. Evicts as insert and insertAhead would afterwards: nothing in
  // use, and for a texture made ahead only what is less likely than it.
  void makeRoom(const TextureKey& key, std::size_t bytes, bool ahead);
  // Takes ownership of a texture of width x height pixels (replacing one with the same key),
  // in use by the frame, then evicts down to the budget.
  const CachedTexture* insert(TextureKey key, SDL_Texture* texture, int width, int height,
                              bool opaque = false, bool standIn = false);
  // Puts a texture in place of the one with the same key (a stand-in's sharp picture), in use
  // exactly when that one was; the same as insertAhead without the room check when there is
  // none.
  const CachedTexture* replace(TextureKey key, SDL_Texture* texture, int width, int height,
                               bool opaque = false);
  // The same for a texture made ahead of need: not in use yet. When there is no room for it
  // (hasRoomAhead), the texture is destroyed and null returned.
  const CachedTexture* insertAhead(TextureKey key, SDL_Texture* texture, int width, int height,
                                   bool opaque = false);
  // Destroys every texture, e.g. after the render device was lost.
  void clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t budget() const { return budget_; }
  std::size_t size() const { return index_.size(); }
  std::uint64_t evictions() const { return evictions_; }
  // The bytes of what is in use by the frame.
  std::size_t bytesInUse() const;

 private:
  struct Entry {
    TextureKey key;
    CachedTexture value;
    std::uint64_t usedFrame = 0;
  };
  using Iter = std::list<Entry>::iterator;
  using ConstIter = std::list<Entry>::const_iterator;
  // How unlikely an entry is to be needed: its place in the wanted list, or past its end.
  std::size_t rank(const TextureKey& key) const;
  // The entry to evict first: not in use, the least likely, then the least recently used.
  ConstIter victim() const;
  const CachedTexture* put(TextureKey key, SDL_Texture* texture, int width, int height,
                           bool opaque, bool standIn, std::uint64_t usedFrame);
  void evictDownTo(std::size_t budget);
  void erase(ConstIter it);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t evictions_ = 0;
  // Frames are counted from 1, so that 0 means "not used by any frame".
  std::uint64_t frame_ = 1;
  // Most recently used first.
  std::list<Entry> order_;
  std::unordered_map<TextureKey, Iter, TextureKeyHash> index_;
  std::unordered_map<TextureKey, std::size_t, TextureKeyHash> wanted_;
};

}  // namespace fv::sdl
