/*
 * Turns the command line into an Options value and holds the help text. parseOptions walks the
 * arguments once, letting each option that takes a value consume the following word, and stops at
 * the first bad one with a message in error. Both size options go through parseWindowSize, which
 * keeps the same limits for the window and for screenshots.
 */
#include "app/options.h"

namespace fv {

// Splits at the first x, so "450x800" gives 450 and 800, while "450x800x2" fails because its
// second side, "800x2", is not all digits. The results are written only when both sides are good,
// so a failed call leaves the caller's values alone.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const std::string& digits, int& out) {
    // At most five digits reach stoi, so it cannot overflow; the digit test also turns away signs
    // and spaces. The range is tested after that, so 99999 parses but is refused.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    out = std::stoi(digits);
    return out >= 64 && out <= 16384;
  };
  int w = 0;
  int h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

// The text is written by hand: a new option in parseOptions or a changed default in Options must
// be copied here too.
std::string usageText() {
  return "usage: frostvale [options]\n"
         "  --headless          run without a window or sound device (fixed 1/60 s frames)\n"
         "  --save-dir DIR      keep the save file in DIR instead of the player's data folder\n"
         "  --lang en|ja        show English or Japanese instead of the device's language\n"
         "  --offline           behave as if the internet were not reachable\n"
         "  --ads fill|nofill   answer advert requests with an advert or with none\n"
         "                      (headless default: nofill)\n"
         "  --script FILE       drive the game with a script, one command a line\n"
         "  --screenshot FILE   write a PNG of what the player sees (after the script, if any)\n"
         "  --scene NAME        start in scene NAME instead of TitleScene\n"
         "  --content DIR       read the game's content from DIR\n"
         "  --window WxH        open the window at W x H (default 450x800)\n"
         "  --screenshot-size WxH  take headless screenshots at W x H (default 720x1280)\n"
         "  --check             load all content, check the rules the code relies on, and exit\n"
         "  --monkey TAPS       tap random shown buttons (headless), checking the game's promises\n"
         "  --seed N            the monkey's random seed (default 1)\n"
         "  --help              show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // A repeated option overwrites its earlier value, so the last one wins.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the value, even one that begins with dashes, and moves i on so that
    // the loop does not read it as an option. The name in a stays that of the option, because a
    // was bound before i moved.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still gives an error
      // instead of the help.
      o.help = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--save-dir") {
      if (!value(v)) return std::nullopt;
      o.saveDir = v;
    } else if (a == "--lang") {
      if (!value(v)) return std::nullopt;
      if (v != "en" && v != "ja") {
        error = "option --lang takes en or ja, not '" + v + "'";
        return std::nullopt;
      }
      o.japanese = v == "ja";
    } else if (a == "--ads") {
      if (!value(v)) return std::nullopt;
      if (v != "fill" && v != "nofill") {
        error = "option --ads takes fill or nofill, not '" + v + "'";
        return std::nullopt;
      }
      o.ads = v == "fill" ? AdFill::Fill : AdFill::NoFill;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (a == "--monkey" || a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t n = 0;
      // Fewer than 19 digits always fit in 64 bits, so stoull cannot throw here.
      bool ok =
          !v.empty() && v.find_first_not_of("0123456789") == std::string::npos && v.size() < 19;
      if (ok) n = std::stoull(v);
      // Zero is refused only as a number of taps; it is accepted as a seed.
      if (!ok || (a == "--monkey" && n == 0)) {
        error = "option " + a + " takes a positive whole number, not '" + v + "'";
        return std::nullopt;
      }
      if (a == "--monkey") o.monkey = n;
      if (a == "--seed") o.seed = n;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
        error = "option --window takes a size like 1080x1920 (each side 64 to 16384), not '" + v +
                "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot-size") {
      if (!value(v)) return std::nullopt;
      if (!parseWindowSize(v, o.screenshotWidth, o.screenshotHeight)) {
        error =
            "option --screenshot-size takes a size like 1080x1920 (each side 64 to 16384), not '" +
            v + "'";
        return std::nullopt;
      }
    } else if (a == "--content") {
      if (!value(v)) return std::nullopt;
      o.content = v;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace fv
