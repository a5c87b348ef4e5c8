/*
 * Measures how deeply a JSON text nests in one scan before it is parsed, and turns each fault into
 * its message.
 */
#include "input/json_text.hpp"

namespace brisklane::input {

std::size_t json_nesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skipping the escaped character keeps \" inside the string, so brackets within strings
        // are never counted.
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // Returning as soon as the limit is passed keeps the scan short for very deep input.
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        // A stray closer never drives depth below zero.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

std::string describe(JsonFault fault, std::size_t max_depth) {
  switch (fault) {
    case JsonFault::None:
      return {};
    case JsonFault::Malformed:
      return "Malformed JSON";
    case JsonFault::TooDeep:
      return "JSON nested more than " + std::to_string(max_depth) + " levels deep";
  }
  return {};
}

}  // namespace brisklane::input
