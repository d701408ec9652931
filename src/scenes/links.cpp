/*
 * Turns a settings key into an opened browser page. The address is looked up, checked for its
 * scheme and characters, and then either handed to the device or written to the log in escaped
 * form.
 */
#include "scenes/links.h"

#include <cctype>
#include <cstdio>

#include "engine/engine.h"
#include "scenes/settings.h"

namespace fv {

namespace {

// Only `s` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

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
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://"))
    rest = 8;
  else if (startsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

void openSettingsLink(Engine& engine, std::string_view key) {
  const Settings* settings = engine.service<Settings>();
  // Without a Settings service the address is empty, which the check below refuses like a key with
  // no value.
  const std::string url = settings ? settings->value(key) : std::string{};
  if (!isWebAddress(url)) {
    engine.log().write("link " + std::string(key) + " refused: " + logQuoted(url) +
                       " is not an http:// or https:// address");
    return;
  }
  engine.device().openUrl(url);
}

}  // namespace fv
