#include "engine/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fv {

std::string shortestFixed(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // A float needs at most nine significant digits to read back exactly; past the point that is
  // 45 decimals for the smallest subnormal, so the loop always ends with an exact text.
  for (int decimals = 0; decimals <= 50; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::string text(buffer);
  return text;
}

}  // namespace fv
