/*
 * Keeps rasterised pictures as files and reads them back as SDL surfaces. Both load and store get
 * their path from fileFor, which reads and hashes the whole SVG, so a lookup costs one read of the
 * source even when it misses. A file holds a Header, the picture's name and the raw pixels; load
 * checks them in that order and deletes a file that does not match. A store ends in trim, which
 * judges age by modification time, and that is why load renews the time on a hit.
 */
#include "platform/sdl/picture_disk_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace fv::sdl {
namespace {

constexpr char kMagic[8] = {'F', 'V', 'P', 'I', 'X', 'E', 'L', '1'};
constexpr const char* kSuffix = ".px";

// The fixed part of a file: the magic, the size and format of the pixels, their checksum and
// the length of the picture's name, which follows the header and precedes the pixels.
struct Header {
  // Written and read as raw memory in the machine's own byte order. The fields add up to 32 bytes,
  // so a 2 x 2 picture named "a.svg" makes a file of 32 + 5 + 16 = 53 bytes.
  char magic[8];
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t format;
  std::uint32_t nameLength;
  std::uint64_t checksum;
};

// Passing an earlier result as `h` continues that hash over more data, which is how fileFor joins
// the name and the size.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A checksum of the pixels fast enough for a full screen: eight bytes a step.
std::uint64_t checksum(const unsigned char* data, std::size_t size) {
  // Starting from the size makes equal bytes of different lengths differ. For 20 bytes the loop
  // takes the words at 0 and 8, and fnv1a takes the last four bytes from 16.
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  return fnv1a(data + i, size - i, h);
}

// Fills from the right and keeps leading zeros, so the result has 16 digits for any value: 0x2b
// gives fourteen zeros and then "2b".
std::string hex(std::uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = digits[v & 15];
  return s;
}

bool readAll(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void removeQuietly(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

// An error from creating the folder is dropped: without a folder, loads miss and stores give up
// when their temporary file cannot be written.
PictureDiskCache::PictureDiskCache(std::filesystem::path folder, std::size_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Half-written files of a run that ended while writing.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
      removeQuietly(entry.path());
    }
  }
}

std::filesystem::path PictureDiskCache::fileFor(const std::string& name,
                                                const std::filesystem::path& svgFile, int width,
                                                int height) const {
  std::string svg;
  if (!readAll(svgFile, svg)) return {};
  std::uint64_t h = fnv1a(name.data(), name.size());
  const std::int32_t size[2] = {width, height};
  h = fnv1a(size, sizeof size, h);
  // The first half stands for name and size, the second for the SVG's content. After an edit only
  // the second half changes, so the old file stays, no longer found, until trim reaches it by age.
  return folder_ / (hex(h) + "-" + hex(fnv1a(svg.data(), svg.size())) + kSuffix);
}

SDL_Surface* PictureDiskCache::load(const std::string& name, const std::filesystem::path& svgFile,
                                    int width, int height) {
  const auto file = fileFor(name, svgFile, width, height);
  if (file.empty()) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  Header header{};
  std::string storedName;
  SDL_Surface* surface = nullptr;
  // Captures `surface` by reference, so it frees whatever has been allocated by the time it is
  // called. The stream is closed first because some systems refuse to delete an open file.
  const auto damaged = [&] {
    in.close();
    if (surface) SDL_FreeSurface(surface);
    removeQuietly(file);
    return nullptr;
  };
  // These checks come before anything is allocated, so the name buffer and the surface get sizes
  // the caller asked for, not sizes a damaged file claims.
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
      header.width != static_cast<std::uint32_t>(width) ||
      header.height != static_cast<std::uint32_t>(height) || header.nameLength != name.size() ||
      SDL_BITSPERPIXEL(header.format) != 32 || SDL_BYTESPERPIXEL(header.format) != 4) {
    return damaged();
  }
  // The file name carries only a hash of the picture's name, so the full name is compared to tell
  // apart two names that hash alike.
  storedName.resize(header.nameLength);
  if (!in.read(storedName.data(), static_cast<std::streamsize>(storedName.size())) ||
      storedName != name) {
    return damaged();
  }
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, header.format);
  if (!surface) return damaged();
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  auto* pixels = static_cast<unsigned char*>(surface->pixels);
  std::uint64_t sum = 0;
  if (static_cast<std::size_t>(surface->pitch) == row) {
    const std::size_t total = row * static_cast<std::size_t>(height);
    if (!in.read(reinterpret_cast<char*>(pixels), static_cast<std::streamsize>(total))) {
      return damaged();
    }
    sum = checksum(pixels, total);
  } else {
    return damaged();
  }
  // Anything after the pixels means the file is not what it claims.
  if (sum != header.checksum || in.peek() != std::ifstream::traits_type::eof()) return damaged();
  std::error_code ec;
  // Marks the file as just used, which moves it to the end of trim's deletion order.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
  return surface;
}

void PictureDiskCache::store(const std::string& name, const std::filesystem::path& svgFile,
                             int width, int height, const SDL_Surface* surface) {
  // The pixels are written as one block, so only surfaces of four bytes a pixel with no padding
  // between rows are kept, and none that must be locked before its pixels can be read.
  if (!surface || surface->w != width || surface->h != height ||
      surface->format->BytesPerPixel != 4 || surface->pitch != width * 4 || SDL_MUSTLOCK(surface)) {
    return;
  }
  const auto file = fileFor(name, svgFile, width, height);
  if (file.empty()) return;
  const std::size_t total = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(height);
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.format = surface->format->format;
  header.nameLength = static_cast<std::uint32_t>(name.size());
  header.checksum = checksum(static_cast<const unsigned char*>(surface->pixels), total);
  // Written beside the final name and renamed over it, so a reader never sees half a file.
  static std::atomic<unsigned> serial{0};
  auto temp = file;
  // The thread and the serial number keep two stores of the same picture from writing to one
  // temporary file. The ".tmp" is what the constructor looks for when it sweeps leftovers.
  temp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()) % 100000) +
          "-" + std::to_string(serial++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(name.data(), static_cast<std::streamsize>(name.size()));
    out.write(static_cast<const char*>(surface->pixels), static_cast<std::streamsize>(total));
    if (!out.good()) {
      out.close();
      removeQuietly(temp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    removeQuietly(temp);
    return;
  }
  trim();
}

// Counts every regular file in the folder, temporary ones too, whereas trim counts only those
// ending in kSuffix.
std::size_t PictureDiskCache::diskBytes() const {
  std::size_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    if (entry.is_regular_file(ec)) total += static_cast<std::size_t>(entry.file_size(ec));
  }
  return total;
}

void PictureDiskCache::trim() {
  // Stores on different threads may get here together; one at a time, each decides from its own
  // fresh listing.
  std::lock_guard lock(trimming_);
  struct File {
    std::filesystem::path path;
    std::filesystem::file_time_type used;
    std::size_t bytes;
  };
  std::vector<File> files;
  std::size_t total = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    // A temporary file's extension starts with ".tmp", so one that another thread is still writing
    // is neither counted nor deleted.
    if (!entry.is_regular_file(ec) || entry.path().extension() != kSuffix) continue;
    File f{entry.path(), entry.last_write_time(ec), static_cast<std::size_t>(entry.file_size(ec))};
    total += f.bytes;
    files.push_back(std::move(f));
  }
  if (total <= maxBytes_) return;
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  // Oldest first, and only until the total fits: with a bound of 100 and files of 40, 50 and 30
  // bytes, the total of 120 drops to 80 after the first and the loop stops.
  for (const File& f : files) {
    if (total <= maxBytes_) break;
    removeQuietly(f.path);
    total -= f.bytes;
  }
}

}  // namespace fv::sdl
