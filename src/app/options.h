#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fv {

// How the interstitial and banner requests are answered in a headless run.
enum class AdFill { Fill, NoFill };

// What the command line asks for.
struct Options {
  bool headless = false;
  bool check = false;
  bool help = false;
  bool offline = false;
  std::optional<std::filesystem::path> saveDir;
  std::optional<bool> japanese;  // --lang ja / en; otherwise the device decides
  std::optional<AdFill> ads;     // headless default: no fill
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> content;  // --content DIR, for tools and tests
  std::string scene = "TitleScene";              // --scene NAME: the first scene
  std::optional<std::uint64_t> monkey;           // --monkey TAPS: random taps, checked
  std::uint64_t seed = 1;                        // --seed N for the monkey
  int windowWidth = 450;                         // --window WxH: the window's size
  int windowHeight = 800;
  int screenshotWidth = 720;  // --screenshot-size WxH: headless pictures
  int screenshotHeight = 1280;
};

// Parses the arguments after the program name. On a bad argument returns nullopt and puts one
// line naming it into `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// Reads a window size written "WxH" (each side 64 to 16384 pixels); false if it is not one.
bool parseWindowSize(const std::string& text, int& width, int& height);

// The --help text.
std::string usageText();

}  // namespace fv
