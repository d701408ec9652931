/*
 * Keeps textures in a list ordered by use, with a hash index from key to list position. Moving or
 * adding list entries leaves the stored iterators valid, so a lookup can reorder the list without
 * touching the index. Every removal goes through erase(), which keeps list, index and byte count
 * in step.
 */
#include "platform/sdl/texture_cache.h"

#include <SDL.h>

#include <functional>

namespace fv::sdl {

std::size_t TextureKeyHash::operator()(const TextureKey& key) const {
  std::size_t h = std::hash<std::string>{}(key.name);
  for (int part : {static_cast<int>(key.kind), key.width, key.height, key.align}) {
    h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

TextureCache::~TextureCache() {
  clear();
}

const CachedTexture* TextureCache::find(const TextureKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  return &it->second->value;
}

// The returned pointer lasts until its entry is erased, which a later insert may do.
const CachedTexture* TextureCache::insert(TextureKey key, SDL_Texture* texture, int width,
                                          int height, bool opaque) {
  if (auto old = index_.find(key); old != index_.end()) erase(old->second);
  // Four bytes a pixel: 512 x 512 counts as 1 MiB.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  order_.push_front({key, {texture, width, height, bytes, opaque}});
  index_.emplace(std::move(key), order_.begin());
  bytes_ += bytes;
  while (bytes_ > budget_ && order_.size() > 1) {
    erase(std::prev(order_.end()));
    ++evictions_;
  }
  return &order_.front().value;
}

void TextureCache::clear() {
  while (!order_.empty()) erase(order_.begin());
}

void TextureCache::erase(std::list<Entry>::iterator it) {
  if (it->value.texture) SDL_DestroyTexture(it->value.texture);
  bytes_ -= it->value.bytes;
  // The key lives in the list entry, so the index goes first.
  index_.erase(it->key);
  order_.erase(it);
}

}  // namespace fv::sdl
