#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace fv {

// What one content file may cost. Our largest scene file is about 75 KB and our busiest picture
// about 15 KB with some 200 elements and 7 gradient stops; the limits leave room for far richer
// art while refusing a file that would take seconds or gigabytes to load.
struct ContentBudget {
  // A scene file (or a file it includes).
  static constexpr std::size_t kSceneBytes = 4 * 1024 * 1024;
  // A picture's SVG text.
  static constexpr std::size_t kSvgBytes = 2 * 1024 * 1024;
  // Elements of one picture (paths, shapes, groups, gradients, stops...).
  static constexpr std::size_t kSvgElements = 20000;
  // Gradient stops of one picture, all its gradients together.
  static constexpr std::size_t kSvgGradientStops = 1000;
};

// Checks a picture's SVG text against the budget; false with `problem` naming what is over.
bool svgWithinBudget(std::string_view svg, std::string& problem);

// Reads a picture file below `art` and checks it: it must resolve (symlinks followed) to a
// regular file inside the art folder, and keep within the budget. False with `problem` set.
bool checkArtFile(const std::filesystem::path& art, const std::string& relative,
                  std::string& problem);

}  // namespace fv
