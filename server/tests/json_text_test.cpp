/*
 * Checks that input::parse_json refuses text nested deeper than input::kMaxJsonDepth and still
 * parses text at or under that depth. Each case compares the JsonFault reported and whether the
 * value is null, so a refused or malformed text must also leave no value behind. A last call
 * passes an explicit depth of 9 and checks the error text that names it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "input/json_text.hpp"

using namespace brisklane;

namespace {

// Wraps inner in `levels` brackets on each side, so nested(3) gives "[[[1]]]".
std::string nested(std::size_t levels, const std::string& inner = "1") {
  return std::string(levels, '[') + inner + std::string(levels, ']');
}

}  // namespace

TEST(JsonText, RefusesTextNestedBeyondTheLimitAndParsesTheRest) {
  using input::JsonFault;
  struct Case {
    const char* name;
    std::string text;
    JsonFault fault;
  };
  const Case cases[] = {
      {"at the limit", nested(input::kMaxJsonDepth), JsonFault::None},
      {"one level more", nested(input::kMaxJsonDepth + 1), JsonFault::TooDeep},
      {"far deeper, unbalanced", std::string(50000, '['), JsonFault::TooDeep},
      {"objects count as levels",
       [] {
         std::string t;
         // The loop runs kMaxJsonDepth + 1 times, since i goes from 0 up to the limit inclusive,
         // so the object is one level past the limit.
         for (std::size_t i = 0; i <= input::kMaxJsonDepth; ++i) t += "{\"a\":";
         return t + "1" + std::string(input::kMaxJsonDepth + 1, '}');
       }(),
       JsonFault::TooDeep},
      {"brackets inside strings are text",
       "{\"a\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}",
       JsonFault::None},
      {"an escaped quote does not end the string",
       "[\"\\\"" + nested(input::kMaxJsonDepth + 1) + "\"]", JsonFault::None},
      {"stray closing brackets do not hide what follows", "]]]]" + nested(input::kMaxJsonDepth + 1),
       JsonFault::TooDeep},
      {"malformed", "{\"a\": ", JsonFault::Malformed},
      {"empty", "", JsonFault::Malformed},
  };
  for (const auto& c : cases) {
    auto parsed = input::parse_json<nlohmann::ordered_json>(c.text);
    EXPECT_EQ(parsed.fault, c.fault) << c.name;
    EXPECT_EQ(parsed.value.is_null(), c.fault != JsonFault::None) << c.name;
  }
  auto deep = input::parse_json<nlohmann::json>(nested(10), 9);
  EXPECT_EQ(deep.error(), "JSON nested more than 9 levels deep");
}
