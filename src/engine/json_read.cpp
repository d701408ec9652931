#include "engine/json_read.h"

#include <cstdio>

namespace fv {

namespace {

// The deepest nesting of arrays and objects in the text, counted without building anything;
// stops counting once past `limit`. Brackets inside strings do not count.
int nestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool parseJson(std::string_view text, nlohmann::json& out, std::string& problem, int maxDepth) {
  if (nestingDepth(text, maxDepth) > maxDepth) {
    problem = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  out = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!out.is_discarded()) return true;
  // Parse again with exceptions for the parser's own account of where the text goes wrong.
  try {
    const nlohmann::json again = nlohmann::json::parse(text.begin(), text.end());
    problem = again.is_discarded() ? "not valid JSON" : "not valid JSON";
  } catch (const nlohmann::json::exception& ex) {
    std::string what = ex.what();
    if (const auto end = what.find("] "); what.starts_with("[json.exception.") && end != what.npos)
      what.erase(0, end + 2);
    problem = "not valid JSON: " + what;
  }
  return false;
}

std::string describeJson(const nlohmann::json& value) {
  using nlohmann::json;
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      // A number prints in a bounded number of characters.
      return "the number " + value.dump();
    case json::value_t::string:
      return "a string of " + plural(value.get_ref<const std::string&>().size(), "byte", "bytes");
    case json::value_t::array:
      return "an array of " + plural(value.size(), "item", "items");
    case json::value_t::object:
      return "an object of " + plural(value.size(), "member", "members");
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      break;
  }
  return "not a value";
}

}  // namespace fv
