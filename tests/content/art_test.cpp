// Every picture the game ships draws something, every shape in it shows, and the faces of one
// lock wheel can be told apart: rasterised with the game's own SVG reader at the size the scene
// shows them.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <sstream>
#include <thread>

#include "content/shipped_content.h"
#include "game/game_manager.h"
#include "game/locks.h"
#include "platform/sdl/rasteriser.h"
#include "platform/test_support.h"

namespace fv::contenttest {
namespace {

// Alpha from which a pixel counts as drawn.
constexpr int kVisibleAlpha = 1;

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(SDL_Surface* raw) {
    if (raw && raw->format->format == SDL_PIXELFORMAT_RGBA32) {
      s = raw;
    } else if (raw) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Surface() {
    if (s) SDL_FreeSurface(s);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  const std::uint8_t* pixel(int x, int y) const {
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  }
  bool anyVisible() const {
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (pixel(x, y)[3] >= kVisibleAlpha) return true;
    return false;
  }
};

// The share of pixels (0 .. 1) in which two pictures of one size differ clearly.
double differingShare(const Surface& a, const Surface& b) {
  if (a.s->w != b.s->w || a.s->h != b.s->h) return 1;
  int differ = 0;
  for (int y = 0; y < a.s->h; ++y)
    for (int x = 0; x < a.s->w; ++x) {
      const std::uint8_t* p = a.pixel(x, y);
      const std::uint8_t* q = b.pixel(x, y);
      for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > 24) {
          ++differ;
          break;
        }
    }
  return static_cast<double>(differ) / (a.s->w * a.s->h);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The drawn shapes of an SVG text: where each element starts and ends. Shapes inside
// definitions (gradients and the like) are not drawn by themselves and are left out.
struct Shape {
  std::size_t begin, end;
};
std::vector<Shape> shapesOf(const std::string& svg) {
  static const std::vector<std::string> kShapes{"path",    "rect",     "circle", "ellipse",
                                                "polygon", "polyline", "line"};
  std::vector<Shape> out;
  int inDefs = 0;
  for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
    const bool closing = at + 1 < svg.size() && svg[at + 1] == '/';
    std::size_t nameStart = at + (closing ? 2 : 1);
    std::size_t nameEnd = nameStart;
    while (nameEnd < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[nameEnd])) ||
                                    svg[nameEnd] == '_' || svg[nameEnd] == '-'))
      ++nameEnd;
    const std::string name = svg.substr(nameStart, nameEnd - nameStart);
    const std::size_t close = svg.find('>', at);
    if (close == std::string::npos) break;
    const bool selfClosing = svg[close - 1] == '/';
    if (name == "defs") {
      if (closing)
        --inDefs;
      else if (!selfClosing)
        ++inDefs;
      continue;
    }
    if (closing || inDefs > 0 || std::find(kShapes.begin(), kShapes.end(), name) == kShapes.end())
      continue;
    std::size_t end = close + 1;
    if (!selfClosing) {
      const std::size_t endTag = svg.find("</" + name, close);
      if (endTag != std::string::npos) end = svg.find('>', endTag) + 1;
    }
    out.push_back({at, end});
    at = end - 1;
  }
  return out;
}

// The SVG text with every drawn shape but `keep` taken out.
std::string onlyShape(const std::string& svg, const std::vector<Shape>& shapes, std::size_t keep) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (i == keep) continue;
    out += svg.substr(from, shapes[i].begin - from);
    from = shapes[i].end;
  }
  return out + svg.substr(from);
}

// The value of one attribute of an element's tag, or "" when it has none.
std::string attribute(const std::string& element, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos || at > element.find('>')) return {};
  const std::size_t from = at + key.size();
  return element.substr(from, element.find('"', from) - from);
}

// Whether an element is meant to be seen: it has a fill or a stroke that is not switched off.
// A shape the art leaves transparent on purpose (fill="none", an opacity of 0) is not.
bool painted(const std::string& element) {
  auto zero = [](const std::string& v) { return !v.empty() && std::stod(v) == 0.0; };
  if (zero(attribute(element, "opacity"))) return false;
  const std::string fill = attribute(element, "fill");
  const bool fills =
      fill != "none" && fill != "transparent" && !zero(attribute(element, "fill-opacity"));
  const std::string stroke = attribute(element, "stroke");
  const bool strokes = !stroke.empty() && stroke != "none" &&
                       !zero(attribute(element, "stroke-opacity")) &&
                       !zero(attribute(element, "stroke-width"));
  return fills || strokes;
}

// The SVG text with its window opened far beyond the picture's own edges, so that a shape the
// picture shows only in part (a switch tile is one piece of a larger picture) still draws.
std::string widened(const std::string& svg) {
  const std::size_t at = svg.find("<svg");
  const std::size_t end = svg.find('>', at);
  if (at == std::string::npos || end == std::string::npos) return svg;
  return svg.substr(0, at) +
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000" )"
         R"(viewBox="-2000 -2000 5000 5000">)" +
         svg.substr(end + 1);
}

SDL_Surface* rasteriseText(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

// Pixel size of a picture shown at this canvas size on a 1080 x 1920 phone.
constexpr float kPhoneScale = 1080.0f / 720.0f;
int pixels(float canvasUnits) {
  return std::max(1, static_cast<int>(std::lround(canvasUnits * kPhoneScale)));
}

class ShippedArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scenes_ = new ShippedScenes(); }
  static void TearDownTestSuite() {
    delete scenes_;
    scenes_ = nullptr;
  }

  // Every picture below content/art, with the largest size a scene shows it at; pictures no
  // scene object shows (clip frames, the other language's) at their own size.
  static std::map<std::string, Vec2> picturesAtSceneSize() {
    std::map<std::string, Vec2> sizes;
    auto use = [&](const std::string& picture, Vec2 size) {
      if (picture.empty()) return;
      Vec2& s = sizes[picture];
      s.x = std::max(s.x, size.x);
      s.y = std::max(s.y, size.y);
    };
    for (const auto& scene : scenes_->scenes()) {
      for (GameObject* o : scene->allObjects()) {
        const Vec2 size = canvasSize(*o);
        if (auto* img = o->get<Image>()) use(img->picture(), size);
        if (auto* spr = o->get<SpriteRenderer>()) use(spr->picture(), size);
        if (auto it = scenes_->localised().find(o->name()); it != scenes_->localised().end()) {
          use(it->second.imageEn, size);
          use(it->second.imageJp, size);
        }
      }
    }
    const fs::path art = kContent / "art";
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
      if (entry.path().extension() != ".svg") continue;
      const std::string name = fs::relative(entry.path(), art).generic_string();
      if (sizes.count(name)) continue;
      Surface own(IMG_Load(entry.path().string().c_str()));
      sizes[name] = own.s ? Vec2{own.s->w / kPhoneScale, own.s->h / kPhoneScale} : Vec2{};
    }
    return sizes;
  }

  static ShippedScenes* scenes_;
};
ShippedScenes* ShippedArt::scenes_ = nullptr;

// What is wrong with one picture at one size: nothing at all drawn, or shapes that draw nothing.
std::vector<std::string> faultsOf(const std::string& name, int w, int h) {
  const fs::path art = kContent / "art";
  std::vector<std::string> faults;
  auto at = [&] { return " at " + std::to_string(w) + " x " + std::to_string(h); };
  std::string error;
  Surface whole(sdl::rasterisePicture(art, name, w, h, error));
  if (!whole.s) return {error};
  if (whole.s->format->format != sdl::kTextureFormat)
    faults.push_back(name + " comes out as " + SDL_GetPixelFormatName(whole.s->format->format) +
                     ", not in the textures' pixel format");
  if (!whole.anyVisible()) faults.push_back(name + " comes out empty" + at());

  // A shape that draws nothing by itself (an arc too small for its end points, a zero size, a
  // gradient the reader cannot draw) is a part of the picture the player never sees.
  const std::string svg = readFile(art / name);
  const auto shapes = shapesOf(svg);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const std::string element = svg.substr(shapes[i].begin, shapes[i].end - shapes[i].begin);
    if (!painted(element)) continue;
    const std::string single = onlyShape(svg, shapes, i);
    if (Surface alone(rasteriseText(single, w, h)); alone.s && alone.anyVisible()) continue;
    if (Surface wide(rasteriseText(widened(single), 1000, 1000)); wide.s && wide.anyVisible())
      continue;
    faults.push_back(name + ": shape " + std::to_string(i + 1) + " of " +
                     std::to_string(shapes.size()) + " draws nothing" + at() + ": " + element);
  }
  return faults;
}

TEST_F(ShippedArt, EveryPictureAndEveryShapeInItDrawsSomething) {
  const auto sizes = picturesAtSceneSize();
  const std::vector<std::pair<std::string, Vec2>> jobs(sizes.begin(), sizes.end());
  std::vector<std::vector<std::string>> faults(jobs.size());
  // The reader is safe to run on several threads at once, as the game's own worker does.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < std::max(2u, std::thread::hardware_concurrency() / 2); ++t)
    workers.emplace_back([&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++)
        faults[i] = faultsOf(jobs[i].first, pixels(jobs[i].second.x), pixels(jobs[i].second.y));
    });
  for (auto& w : workers) w.join();
  for (const auto& list : faults)
    for (const auto& fault : list) ADD_FAILURE() << fault;
  EXPECT_GT(jobs.size(), 400u);
}

TEST_F(ShippedArt, EveryFaceOfALockWheelLooksDifferentFromTheOthers) {
  const fs::path art = kContent / "art";
  GameManager* gm = nullptr;
  for (const auto& scene : scenes_->scenes())
    if (GameObject* o = scene->find("GameManager")) gm = o->get<GameManager>();
  ASSERT_TRUE(gm);
  int sets = 0;
  for (const LockSpec& lock : lockTable()) {
    for (std::string_view set : lock.sets) {
      ++sets;
      const auto ref = GameManager::wheelSet(set);
      const auto& wheels = gm->*ref.lock;
      const auto& faces = gm->*ref.pictures;
      ASSERT_FALSE(wheels.empty()) << set;
      const Vec2 size = canvasSize(*wheels.front());
      const int w = pixels(size.x);
      const int h = pixels(size.y);
      std::vector<std::unique_ptr<Surface>> drawn;
      for (const auto& face : faces) {
        std::string error;
        drawn.push_back(std::make_unique<Surface>(sdl::rasterisePicture(art, face, w, h, error)));
        ASSERT_TRUE(drawn.back()->s) << error;
      }
      for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j)
          EXPECT_GT(differingShare(*drawn[i], *drawn[j]), 0.01)
              << "the " << lock.name << " lock's wheel set " << set << ": faces " << i << " ("
              << faces[i] << ") and " << j << " (" << faces[j] << ") look the same at " << w
              << " x " << h;
    }
  }
  EXPECT_EQ(sets, 22);
}

}  // namespace
}  // namespace fv::contenttest
