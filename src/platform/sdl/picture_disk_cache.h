#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace fv::sdl {

// Rasterised pictures kept on disk between runs, so that the first frames of a start need not
// wait for the SVG reader. A file is keyed by the picture's name, its pixel size and a hash of
// the SVG's bytes, so an edited picture never finds its old pixels. A damaged or foreign file
// is deleted and reads as missing; the folder is kept under a byte bound by deleting the least
// recently used files. Safe to use from several threads.
class PictureDiskCache {
 public:
  PictureDiskCache(std::filesystem::path folder, std::size_t maxBytes);

  // The cached pixels of `svgFile` (named `name`) at width x height, or null.
  SDL_Surface* load(const std::string& name, const std::filesystem::path& svgFile, int width,
                    int height);
  // Keeps a rasterised surface; failures (a full disk, a read-only folder) are silent, since the
  // cache is only ever a shortcut.
  void store(const std::string& name, const std::filesystem::path& svgFile, int width, int height,
             const SDL_Surface* surface);

  const std::filesystem::path& folder() const { return folder_; }
  // The bytes of the cache's files now.
  std::size_t diskBytes() const;

 private:
  // The file for this picture at this size, or empty when the SVG cannot be read.
  std::filesystem::path fileFor(const std::string& name, const std::filesystem::path& svgFile,
                                int width, int height) const;
  void trim();

  std::filesystem::path folder_;
  std::size_t maxBytes_;
  std::mutex trimming_;
};

}  // namespace fv::sdl
