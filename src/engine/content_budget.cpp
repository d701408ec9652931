/*
 * Decides whether a picture is small enough to load by counting bytes and tags, without parsing
 * any XML. checkArtFile first settles where the path really leads and how large the file is, and
 * only then reads an .svg into memory and passes its text to svgWithinBudget. Both answer with a
 * bool and, on failure, a `problem` without a subject, made to follow a file name.
 */
#include "engine/content_budget.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace fv {

bool svgWithinBudget(std::string_view svg, std::string& problem) {
  if (svg.size() > ContentBudget::kSvgBytes) {
    problem = "is " + std::to_string(svg.size()) + " bytes, more than the " +
              std::to_string(ContentBudget::kSvgBytes) + " a picture may have";
    return false;
  }
  std::size_t elements = 0;
  std::size_t stops = 0;
  for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
    // "<name" opens an element; "</", "<!" and "<?" do not.
    if (at + 1 >= svg.size() || !std::isalpha(static_cast<unsigned char>(svg[at + 1]))) continue;
    ++elements;
    // Five characters tell a stop from a longer name: "<stop " and "<stop/" count, "<stopper" does
    // not. Near the end of the text substr returns fewer, hence the size test.
    const std::string_view name = svg.substr(at + 1, 5);
    if (name.starts_with("stop") &&
        (name.size() < 5 || !std::isalnum(static_cast<unsigned char>(name[4]))))
      ++stops;
  }
  if (elements > ContentBudget::kSvgElements) {
    problem = "has " + std::to_string(elements) + " elements, more than the " +
              std::to_string(ContentBudget::kSvgElements) + " a picture may have";
    return false;
  }
  if (stops > ContentBudget::kSvgGradientStops) {
    problem = "has " + std::to_string(stops) + " gradient stops, more than the " +
              std::to_string(ContentBudget::kSvgGradientStops) + " a picture may have";
    return false;
  }
  return true;
}

bool checkArtFile(const std::filesystem::path& art, const std::string& relative,
                  std::string& problem) {
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(art, ec);
  const auto file = std::filesystem::weakly_canonical(art / relative, ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) {
    problem = "not found in the art folder";
    return false;
  }
  // A link may point elsewhere in the art folder, never out of it.
  const auto inside = file.lexically_relative(root);
  // With root /c/art, /c/art/a.svg gives a.svg and /c/x.svg gives ../x.svg. An empty result means
  // that no relative path exists.
  if (inside.empty() || *inside.begin() == "..") {
    problem = "leads out of the art folder";
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    problem = "cannot be read";
    return false;
  }
  // Checked before the read, so that an oversized file is never brought into memory.
  if (size > ContentBudget::kSvgBytes) {
    problem = "is " + std::to_string(size) + " bytes, more than the " +
              std::to_string(ContentBudget::kSvgBytes) + " a picture may have";
    return false;
  }
  // Other formats are held to the byte limit alone.
  if (file.extension() != ".svg") return true;
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that has shrunk since its size was taken ends the read early and fails here.
  if (!in) {
    problem = "cannot be read";
    return false;
  }
  return svgWithinBudget(text, problem);
}

}  // namespace fv
