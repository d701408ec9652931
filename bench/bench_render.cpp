// How long the picture path takes: rasterising a full-screen SVG, finding a cached texture, and
// drawing a busy frame with the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <SDL_image.h>

#include <thread>
#include <vector>

#include "platform/sdl/heap.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_disk_cache.h"
#include "platform/sdl/rasteriser.h"
#include "platform/sdl/texture_cache.h"

namespace {

using fv::DrawItem;
using fv::DrawList;

// A room the size of the whole view: walls, a window, a shelf of books, a rug and a lamp, about
// as many shapes as the game's own views have.
std::string roomSvg() {
  std::ostringstream svg;
  svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280" viewBox="0 0 720 1280">)"
      << R"(<rect width="720" height="1280" fill="#dfe7f2"/>)"
      << R"(<rect y="900" width="720" height="380" fill="#a86f47"/>)"
      << R"(<rect x="80" y="160" width="300" height="360" rx="24" fill="#8a5a3b"/>)"
      << R"(<rect x="104" y="184" width="252" height="312" rx="14" fill="#2f4a7a"/>)"
      << R"(<path d="M104 430 Q170 390 230 422 T356 410 L356 496 L104 496 Z" fill="#f4f7fb"/>)";
  // Five rows of twelve books: i = 13 lands at x 442, y 330. Books are 18 wide in steps of 22, and
  // the last one in a row ends at x 680, inside the 720-wide view.
  for (int i = 0; i < 60; ++i) {
    const int x = 420 + (i % 12) * 22;
    const int y = 200 + (i / 12) * 130;
    const char* colours[] = {"#c0392b", "#2e7d4f", "#7d3c98", "#e1b12c", "#2f4a7a"};
    svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"18\" height=\"110\" rx=\"4\" fill=\""
        << colours[i % 5] << "\"/>";
  }
  // Three rows of eight circles. With half the stroke added, a circle reaches 29 from its centre,
  // so the steps of 68 and 60 keep neighbours apart.
  for (int i = 0; i < 24; ++i) {
    svg << "<circle cx=\"" << 120 + (i % 8) * 68 << "\" cy=\"" << 1040 + (i / 8) * 60
        << "\" r=\"26\" fill=\"#c8925f\" stroke=\"#8a5a3b\" stroke-width=\"6\"/>";
  }
  // The see-through glow comes last because SVG paints in document order: it has to blend over the
  // lamp and the books it reaches.
  svg << R"(<path d="M300 600 L420 600 L450 720 L270 720 Z" fill="#ffb347"/>)"
      << R"(<circle cx="360" cy="640" r="140" fill="#ffd27f" opacity="0.3"/></svg>)";
  return svg.str();
}

// A small picture for the busy frame.
std::string iconSvg(const char* colour) {
  // The first piece is made a std::string so that + joins text; two bare literals cannot be added.
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" )") +
         R"(viewBox="0 0 100 100"><rect x="6" y="6" width="88" height="88" rx="18" fill=")" +
         colour + R"("/><circle cx="50" cy="50" r="24" fill="#f4f7fb"/></svg>)";
}

// An art folder in the temp folder, written once for the whole run.
const std::filesystem::path& artDir() {
  // Files from an earlier run are overwritten, so a changed drawing takes effect on the next run.
  // The names room.svg and icon0.svg to icon3.svg are the ones busyFrame asks for.
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "fv_bench_render_art";
    std::filesystem::create_directories(path);
    std::ofstream(path / "room.svg") << roomSvg();
    const char* colours[] = {"#c0392b", "#2e7d4f", "#7d3c98", "#e1b12c"};
    for (int i = 0; i < 4; ++i) {
      std::ofstream(path / ("icon" + std::to_string(i) + ".svg")) << iconSvg(colours[i]);
    }
    return path;
  }();
  return dir;
}

// A software renderer drawing onto a 1080 x 1920 surface, like a common phone screen.
struct SoftwareTarget {
  SoftwareTarget() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws straight into the surface's pixels, so the surface has to exist first and
    // be freed last, as the destructor does.
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

void BM_RasteriseFullScreenSvg(benchmark::State& state) {
  const auto& dir = artDir();
  for (auto _ : state) {
    std::string error;
    // The drawing is 720 x 1280, so both sides scale by 1.5 and the shapes keep their proportions.
    SDL_Surface* surface = fv::sdl::rasterisePicture(dir, "room.svg", 1080, 1920, error);
    if (!surface) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(surface->pixels);
    // The surface belongs to the caller. Freeing it in every pass keeps some two million pixels a
    // pass from piling up, and puts the release inside the measured time.
    SDL_FreeSurface(surface);
  }
}
BENCHMARK(BM_RasteriseFullScreenSvg)->Unit(benchmark::kMillisecond);

// The title's first frame at 1080 x 1920 needs these pictures at these pixel sizes: the ways
// to have them ready, compared.
struct TitlePicture {
  const char* name;
  int width;
  int height;
};
constexpr TitlePicture kTitlePictures[] = {{"title/title_bg.svg", 1080, 1920},
                                           {"title/button_start.svg", 600, 156},
                                           {"title/button_continue.svg", 600, 156},
                                           {"title/link_btn.svg", 315, 135},
                                           {"menu/offline.svg", 330, 96}};

const std::filesystem::path kGameArt = std::filesystem::path(FV_SOURCE_DIR) / "content" / "art";

SDL_Surface* rasteriseTitle(const TitlePicture& p, benchmark::State& state) {
  std::string error;
  SDL_Surface* s = fv::sdl::rasterisePicture(kGameArt, p.name, p.width, p.height, error);
  if (!s) state.SkipWithError(error.c_str());
  return s;
}

// The game's heaviest full-screen views at 1080 x 1920 divided by the argument in each
// direction: 1 is the sharp picture, 2 a quarter of its pixels, 4 a sixteenth.
void BM_RasteriseViewsReduced(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  const char* views[] = {"title/title_bg.svg", "bedroom/bedroom.svg", "ground/roomsink_bg.svg"};
  for (auto _ : state) {
    for (const char* view : views) {
      std::string error;
      SDL_Surface* s =
          fv::sdl::rasterisePicture(kGameArt, view, 1080 / divisor, 1920 / divisor, error);
      if (!s) {
        state.SkipWithError(error.c_str());
        return;
      }
      benchmark::DoNotOptimize(s->pixels);
      SDL_FreeSurface(s);
    }
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_RasteriseViewsReduced)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One after the other on the thread that draws: what a first start does.
void BM_TitleRasterised(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& p : kTitlePictures) SDL_FreeSurface(rasteriseTitle(p, state));
  }
}
BENCHMARK(BM_TitleRasterised)->Unit(benchmark::kMillisecond)->UseRealTime();

// One thread per picture: the frame waits for the slowest.
void BM_TitleRasterisedInParallel(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (const auto& p : kTitlePictures) {
      threads.emplace_back([&p, &state] { SDL_FreeSurface(rasteriseTitle(p, state)); });
    }
    for (auto& t : threads) t.join();
  }
}
BENCHMARK(BM_TitleRasterisedInParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read back from the disk cache of rasterised pixels (the files in the system's page cache, as
// on a later start).
void BM_TitleFromDiskCache(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "fv_bench_disk_cache";
  std::filesystem::remove_all(folder);
  fv::sdl::PictureDiskCache disk(folder, 256u << 20);
  for (const auto& p : kTitlePictures) {
    SDL_Surface* s = rasteriseTitle(p, state);
    disk.store(p.name, kGameArt / p.name, p.width, p.height, s);
    SDL_FreeSurface(s);
  }
  state.counters["disk_MiB"] = static_cast<double>(disk.diskBytes()) / (1 << 20);
  for (auto _ : state) {
    for (const auto& p : kTitlePictures) {
      SDL_Surface* s = disk.load(p.name, kGameArt / p.name, p.width, p.height);
      if (!s) {
        state.SkipWithError("a cached picture did not load");
        break;
      }
      SDL_FreeSurface(s);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TitleFromDiskCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// Read back from PNG files instead: a tenth of the disk, but decoding costs.
void BM_TitleFromPng(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "fv_bench_png_cache";
  std::filesystem::create_directories(folder);
  std::uintmax_t bytes = 0;
  std::vector<std::string> files;
  for (const auto& p : kTitlePictures) {
    SDL_Surface* s = rasteriseTitle(p, state);
    files.push_back((folder / (std::to_string(files.size()) + ".png")).string());
    IMG_SavePNG(s, files.back().c_str());
    SDL_FreeSurface(s);
    bytes += std::filesystem::file_size(files.back());
  }
  state.counters["disk_MiB"] = static_cast<double>(bytes) / (1 << 20);
  for (auto _ : state) {
    for (const auto& f : files) SDL_FreeSurface(IMG_Load(f.c_str()));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TitleFromPng)->Unit(benchmark::kMillisecond)->UseRealTime();

// Handing freed memory back to the system after a view's textures were evicted.
void BM_ReturnFreedMemory(benchmark::State& state) {
  fv::sdl::keepHeapSmall();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 2000; ++i) blocks.emplace_back(new char[4096 + i]);
    blocks.clear();
    state.ResumeTiming();
    fv::sdl::returnFreedMemory();
  }
}
BENCHMARK(BM_ReturnFreedMemory)->Unit(benchmark::kMicrosecond);

void BM_CacheHit(benchmark::State& state) {
  // Declared before the cache, so the renderer outlives it: locals are destroyed in reverse order.
  SoftwareTarget target;
  // The limit is 268,435,456 bytes, while 200 textures of 64 x 64 at 4 bytes a pixel need about
  // 3.3 million, so the entry looked up below is not pushed out for room.
  fv::sdl::TextureCache cache(256u << 20);
  for (int i = 0; i < 200; ++i) {
    SDL_Texture* texture = SDL_CreateTexture(target.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, 64, 64);
    cache.insert(
        {fv::sdl::TextureKey::Kind::Picture, "rooms/view" + std::to_string(i) + ".svg", 64, 64, 0},
        texture, 64, 64);
  }
  // Every field has to equal those of the entry inserted at i = 100, the size included. Building
  // the key outside the loop keeps the string's construction out of the timing.
  const fv::sdl::TextureKey key{fv::sdl::TextureKey::Kind::Picture, "rooms/view100.svg", 64, 64, 0};
  for (auto _ : state) benchmark::DoNotOptimize(cache.find(key));
}
BENCHMARK(BM_CacheHit);

// The view, 20 pictures, 25 fills (some turned, some see-through) and 15 texts.
DrawList busyFrame() {
  DrawList list;
  DrawItem room;
  room.kind = DrawItem::Kind::Picture;
  room.picture = "room.svg";
  room.centre = {360, 640};
  room.size = {720, 1280};
  list.push_back(room);
  // A grid of five by five: i = 7 sits at x 210, y 350. Nine fills are turned (multiples of 3) and
  // thirteen are see-through (even i); five of them, such as i = 6, are both.
  for (int i = 0; i < 25; ++i) {
    DrawItem fill;
    fill.kind = DrawItem::Kind::Fill;
    fill.centre = {60.0f + static_cast<float>(i % 5) * 150,
                   150.0f + static_cast<float>(i / 5) * 200};
    fill.size = {120, 80};
    fill.rotation = i % 3 == 0 ? 15.0f : 0.0f;
    fill.color = {0.2f, 0.3f, 0.5f, i % 2 ? 1.0f : 0.6f};
    list.push_back(fill);
  }
  // Nineteen icons and the room make the 20 pictures. They draw on four files, so most repeat a
  // picture already used, and rows 60 apart make the 96-high icons overlap.
  for (int i = 0; i < 19; ++i) {
    DrawItem icon;
    icon.kind = DrawItem::Kind::Picture;
    icon.picture = "icon" + std::to_string(i % 4) + ".svg";
    icon.centre = {60.0f + static_cast<float>(i % 7) * 100,
                   1080.0f + static_cast<float>(i / 7) * 60};
    icon.size = {96, 96};
    icon.rotation = i == 3 ? 30.0f : 0.0f;
    list.push_back(icon);
  }
  // Two strings alternate, eight Japanese and seven English, all in one size and colour, so after
  // the first two the texts are repeats. With these the list comes to 1 + 25 + 19 + 15 = 60 items.
  for (int i = 0; i < 15; ++i) {
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.text = i % 2 ? "The snow has closed every road to the house." : "雪の家から脱出しよう";
    text.centre = {360, 100.0f + static_cast<float>(i) * 70};
    text.size = {600, 60};
    text.fontSize = 28;
    text.color = {0.1f, 0.1f, 0.2f, 1};
    list.push_back(text);
  }
  return list;
}

void BM_Draw60ItemsSoftware(benchmark::State& state) {
  SoftwareTarget target;
  fv::Log log;
  fv::sdl::WindowConfig config;
  config.artDir = artDir();
  config.fontPath = FV_FONT_PATH;
  std::string error;
  auto painter = fv::sdl::Painter::create(target.renderer, config, log, error);
  if (!painter) {
    state.SkipWithError(error.c_str());
    return;
  }
  const DrawList list = busyFrame();
  painter->paint(list);  // fills the cache, as the frames before would have
  for (auto _ : state) {
    painter->paint(list);
    SDL_RenderFlush(target.renderer);
  }
  const auto stats = painter->stats();
  state.counters["items"] = static_cast<double>(list.size());
  state.counters["cacheMB"] = static_cast<double>(stats.cacheBytes) / (1 << 20);
  state.counters["syncRasters"] = static_cast<double>(stats.rasterisedSync);
}
BENCHMARK(BM_Draw60ItemsSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
