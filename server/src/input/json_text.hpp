// Include as "input/json_text.hpp"; link the CMake target brisklane_input.
// Every JSON text that reaches the service from outside (request bodies, socket messages,
// cookies, answers of outside providers, stored user values) is parsed here. Parsing itself
// is iterative, but copying, comparing and writing a value recurse once per nesting level, so
// a small text nested tens of thousands of levels deep would exhaust the stack later on. Such
// texts are refused before they are parsed.
//
//   auto parsed = input::parse_json<gql::json>(body);
//   if (!parsed.ok()) return bad_request(parsed.error());
//   use(parsed.value);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace brisklane::input {

// Deep enough for any value a person or a peer builds on purpose, shallow enough that every
// recursive walk over the value stays far from the end of a thread's stack.
inline constexpr std::size_t kMaxJsonDepth = 128;

enum class JsonFault { None, Malformed, TooDeep };

// Nesting of arrays and objects in a JSON text ("{}" is 1), counted outside strings. Counting
// stops as soon as it passes `limit`, so the answer is at most limit + 1. Malformed text is
// measured as far as it goes; parsing reports what else is wrong with it.
std::size_t json_nesting(std::string_view text, std::size_t limit);

// The English text for a fault, e.g. for an error answer.
std::string describe(JsonFault fault, std::size_t max_depth = kMaxJsonDepth);

template <class Json>
struct ParsedJson {
  Json value;  // null unless ok()
  JsonFault fault = JsonFault::None;
  std::size_t max_depth = kMaxJsonDepth;
  bool ok() const { return fault == JsonFault::None; }
  std::string error() const { return describe(fault, max_depth); }
};

// Parses JSON text nested at most `max_depth` levels deep. Works for nlohmann::json and
// nlohmann::ordered_json alike. Never throws on bad input: the fault says what was wrong.
template <class Json>
ParsedJson<Json> parse_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth) {
  ParsedJson<Json> out;
  out.max_depth = max_depth;
  if (json_nesting(text, max_depth) > max_depth) {
    out.fault = JsonFault::TooDeep;
    return out;
  }
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    out.fault = JsonFault::Malformed;
    return out;
  }
  out.value = std::move(value);
  return out;
}

}  // namespace brisklane::input
