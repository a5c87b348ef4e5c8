/*
 * Checks that gql::write_json produces exactly the bytes json::dump does. Cases cover scalars at
 * numeric extremes, non-finite doubles, containers, escaping, malformed UTF-8 in both values and
 * keys, and 20000 random strings.
 */
#include "graphql/json_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using gql::json;

// Compact output with non-ASCII left unescaped. Invalid UTF-8 is replaced with U+FFFD instead of
// throwing.
std::string reference(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string written(const json& value) {
  std::string out;
  gql::write_json(value, out);
  return out;
}

TEST(JsonWriter, WritesEveryKindOfValueAsDumpDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity and NaN are included because dump writes them as null.
  const json cases[] = {
      nullptr,
      true,
      false,
      0,
      -42,
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::uint64_t>::max(),
      1.0,
      -0.0,
      0.1,
      1e300,
      2.5e-308,
      123456789.125,
      inf,
      -inf,
      std::nan(""),
      json::array(),
      json::object(),
      json::parse(R"({"data":{"a":[1,2.5,"x",null,{"b":[]}],"c":{}},"errors":[{"message":"m"}]})"),
      json::binary({1, 2, 3}),
  };
  for (const auto& value : cases) EXPECT_EQ(written(value), reference(value)) << reference(value);
}

TEST(JsonWriter, EscapesAndRepairsTextAsDumpDoes) {
  const std::string cases[] = {
      "",
      "plain text",
      "quote \" backslash \\ slash /",
      std::string("\b\f\n\r\t\x01\x1f\x7f", 8),
      std::string("nul \0 inside", 12),
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80",  // 2-, 3- and 4-byte sequences
      "\xEF\xBB\xBF\xEF\xBF\xBF",                   // BOM and U+FFFF are valid
      "\x80",                                       // stray continuation byte
      "\xC0\xAF",                                   // overlong encodings
      "\xE0\x80\xAF",
      "\xED\xA0\x80",      // surrogate half
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\xFF",
      "\xE2\x82",                // cut short at the end
      "\xE2\x82x\xF0\x9F\x9Ay",  // cut short before ASCII
      "\xC3\xC3\xA9",            // a lead byte where a continuation belongs
  };
  for (const auto& text : cases) {
    EXPECT_EQ(written(text), reference(text)) << reference(text);
    // Using the text as a key as well checks that keys are escaped and repaired the same way as
    // values.
    json object = {{text, text}};
    EXPECT_EQ(written(object), reference(object));
  }
}

TEST(JsonWriter, MatchesDumpOnRandomBytes) {
  // A fixed seed makes every run use the same 20000 strings.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> length(0, 24);
  // Mostly bytes around the interesting boundaries of UTF-8 and JSON escaping.
  const unsigned char pool[] = {0x00, 0x09, 0x1f, 0x20, '"',  '\\', 'a',  0x7f,
                                0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc2,
                                0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof pool - 1);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int i = length(random); i > 0; --i) text.push_back(static_cast<char>(pool[pick(random)]));
    // On a mismatch, the input is printed as binary so its raw bytes show, and the assertion stops
    // the loop.
    ASSERT_EQ(written(text), reference(text)) << json::binary({text.begin(), text.end()}).dump();
  }
}

}  // namespace
