#include "scenes/links.h"

#include <cctype>
#include <cstdio>

#include "engine/engine.h"
#include "scenes/settings.h"

namespace fv {

namespace {

// The address in double quotes, with control characters as \xNN so the log line stays one line.
std::string logQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    // A newline comes out as \x0a and a quote as \x22; the backslash is escaped too, so an escape
    // can't be confused with literal text.
    if (u < 0x20 || u == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

bool isWebAddress(std::string_view url) {
  return Settings::safeLink(url);
}

void openSettingsLink(Engine& engine, std::string_view key) {
  const Settings* settings = engine.service<Settings>();
  const std::string url = settings ? settings->value(key) : std::string{};
  if (!isWebAddress(url)) {
    engine.log().write("link " + std::string(key) + " refused: " + logQuoted(url) +
                       " is not a plain https:// address");
    return;
  }
  engine.device().openUrl(url);
}

}  // namespace fv
