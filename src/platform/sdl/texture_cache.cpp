/*
 * Holds textures by key within a byte budget and destroys those it lets go. The list order_ keeps
 * the entries, latest found or stored first, index_ maps each key to its place there, and bytes_
 * is their total size. All three ways of storing end in put, which evicts down to the budget.
 * Eviction passes over entries used in the current frame, so the total can stay above the budget.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <functional>
#include <limits>

namespace fv::sdl {
namespace {

// The largest value, so that unwanted entries rank behind every wanted one and are evicted first.
constexpr std::size_t kUnwanted = std::numeric_limits<std::size_t>::max();

std::size_t textureBytes(int width, int height) {
  // Four bytes a pixel; widening before multiplying keeps large sizes from overflowing int.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::size_t TextureKeyHash::operator()(const TextureKey& key) const {
  std::size_t h = std::hash<std::string>{}(key.name);
  for (int part : {static_cast<int>(key.kind), key.width, key.height, key.align}) {
    h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

// Has to run while the renderer still exists, because destroying an SDL renderer frees its
// textures too.
TextureCache::~TextureCache() {
  clear();
}

void TextureCache::setWanted(const std::vector<TextureKey>& keys) {
  wanted_.clear();
  // The position is the rank, 0 being wanted most. emplace ignores repeats, so A, B, A leaves A at
  // 0 and B at 1.
  for (std::size_t i = 0; i < keys.size(); ++i) wanted_.emplace(keys[i], i);
}

void TextureCache::setBudget(std::size_t budgetBytes) {
  budget_ = budgetBytes;
  evictDownTo(budget_);
}

std::size_t TextureCache::rank(const TextureKey& key) const {
  auto it = wanted_.find(key);
  return it == wanted_.end() ? kUnwanted : it->second;
}

TextureCache::ConstIter TextureCache::victim() const {
  ConstIter best = order_.end();
  std::size_t bestRank = 0;
  // From the least recently used up, so that among equals the oldest goes.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    if (it->usedFrame == frame_) continue;
    const std::size_t r = rank(it->key);
    if (best == order_.end() || r > bestRank) {
      // A reverse iterator's base lies one element past the one it shows, hence the step back.
      best = std::prev(it.base());
      bestRank = r;
    }
  }
  return best;
}

bool TextureCache::hasRoomAhead(const TextureKey& key, std::size_t bytes) const {
  const std::size_t r = rank(key);
  std::size_t held = bytes_;
  std::size_t freeable = 0;
  for (const Entry& e : order_) {
    if (e.key == key) {
      held -= e.value.bytes;
      continue;
    }
    if (e.usedFrame == frame_) continue;
    // Less likely ones make room; an unwanted newcomer displaces only older unwanted ones.
    const std::size_t other = rank(e.key);
    if (other > r || (r == kUnwanted && other == kUnwanted)) freeable += e.value.bytes;
  }
  // With a budget of 100, 90 held and 20 freeable, a newcomer of 30 just fits: 120 against 120.
  // Adding on the right avoids an unsigned subtraction below zero.
  return held + bytes <= budget_ + freeable;
}

const CachedTexture* TextureCache::find(const TextureKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node without invalidating the iterators kept in index_.
  order_.splice(order_.begin(), order_, it->second);
  it->second->usedFrame = frame_;
  return &it->second->value;
}

const CachedTexture* TextureCache::insert(TextureKey key, SDL_Texture* texture, int width,
                                          int height, bool opaque, bool standIn) {
  return put(std::move(key), texture, width, height, opaque, standIn, frame_);
}

const CachedTexture* TextureCache::replace(TextureKey key, SDL_Texture* texture, int width,
                                           int height, bool opaque) {
  auto it = index_.find(key);
  // The old frame mark carries over, so swapping the texture does not count as a use.
  const std::uint64_t used = it == index_.end() ? 0 : it->second->usedFrame;
  return put(std::move(key), texture, width, height, opaque, false, used);
}

const CachedTexture* TextureCache::insertAhead(TextureKey key, SDL_Texture* texture, int width,
                                               int height, bool opaque) {
  if (!hasRoomAhead(key, textureBytes(width, height))) {
    // The cache owns the texture from the call on, so a refused one is destroyed here and the
    // caller must not touch it after null.
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
  }
  return put(std::move(key), texture, width, height, opaque, false, 0);
}

const CachedTexture* TextureCache::put(TextureKey key, SDL_Texture* texture, int width,
                                       int height, bool opaque, bool standIn,
                                       std::uint64_t usedFrame) {
  if (auto old = index_.find(key); old != index_.end()) erase(old->second);
  const std::size_t bytes = textureBytes(width, height);
  // The key is copied here and moved only into the index below; the other way round the entry
  // would hold a moved-from key.
  order_.push_front({key, {texture, width, height, bytes, opaque, standIn}, usedFrame});
  index_.emplace(std::move(key), order_.begin());
  bytes_ += bytes;
  // The newcomer is safe from its own eviction: in use, or ranked so that room was found.
  const std::uint64_t saved = order_.front().usedFrame;
  order_.front().usedFrame = frame_;
  evictDownTo(budget_);
  order_.front().usedFrame = saved;
  return &order_.front().value;
}

void TextureCache::makeRoom(const TextureKey& key, std::size_t bytes, bool ahead) {
  if (ahead && !hasRoomAhead(key, bytes)) return;
  auto self = index_.find(key);
  std::size_t replaced = self == index_.end() ? 0 : self->second->value.bytes;
  const std::size_t r = rank(key);
  // The entry to be replaced counts as gone: 90 held, 20 replaced and 40 new make 110, so a budget
  // of 100 needs a victim.
  while (bytes_ - replaced + bytes > budget_) {
    ConstIter it = victim();
    if (it == order_.end()) break;
    if (it->key == key) {
      // Its bytes leave bytes_ in the erase below, and subtracting them again would count them
      // twice.
      replaced = 0;  // going anyway
    } else {
      const std::size_t other = rank(it->key);
      // The victim has the highest rank left, so if it may not yield to this key, no other entry
      // may.
      if (ahead && !(other > r || (r == kUnwanted && other == kUnwanted))) break;
      ++evictions_;
    }
    erase(it);
  }
}

void TextureCache::evictDownTo(std::size_t budget) {
  while (bytes_ > budget) {
    ConstIter it = victim();
    if (it == order_.end()) break;
    erase(it);
    ++evictions_;
  }
}

std::size_t TextureCache::bytesInUse() const {
  std::size_t sum = 0;
  for (const Entry& e : order_)
    if (e.usedFrame == frame_) sum += e.value.bytes;
  return sum;
}

void TextureCache::clear() {
  while (!order_.empty()) erase(order_.begin());
}

void TextureCache::erase(ConstIter it) {
  if (it->value.texture) SDL_DestroyTexture(it->value.texture);
  bytes_ -= it->value.bytes;
  // The index goes first because the key is read from the list node, which the next step destroys.
  index_.erase(it->key);
  order_.erase(it);
}

}  // namespace fv::sdl
