#pragma once

#include <string>

namespace fv {

// The shortest plain decimal (no exponent) that reads back as exactly `value`: 120, 187.5, 0.1.
// Not-a-number and infinities give "0". Works where the standard library has no
// floating-point std::to_chars.
std::string shortestFixed(float value);

}  // namespace fv
