/*
 * Checks the decoders and the encoder. Lenient decoding leaves malformed escapes as written. Form
 * decoding also turns '+' into a blank. Path decoding returns nullopt for a malformed escape or a
 * NUL byte.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "input/percent_encoding.hpp"

namespace brisklane::input {
namespace {

TEST(PercentEncoding, DecodesLenientlyStrictlyAndWithFormBlanks) {
  struct Case {
    const char* text;
    const char* lenient;
    const char* form;                 // '+' is a blank
    std::optional<std::string> path;  // strict
  };
  // Hex digits decode in either case, while '%4', '%zz' and a trailing '%' stay as text in the two
  // lenient modes.
  const Case cases[] = {
      {"a%20b%2Fc", "a b/c", "a b/c", "a b/c"},
      {"%e2%82%AC", "\xE2\x82\xAC", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"a+b%2B", "a+b+", "a b+", "a+b+"},
      {"100%", "100%", "100%", std::nullopt},
      {"%4", "%4", "%4", std::nullopt},
      {"%zz%41", "%zzA", "%zzA", std::nullopt},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(percent_decode(c.text), std::string(c.lenient)) << c.text;
    EXPECT_EQ(percent_decode(c.text, Plus::Blank), c.form) << c.text;
    EXPECT_EQ(percent_decode_path(c.text), c.path) << c.text;
  }
  // No path holds a NUL; elsewhere it is an ordinary byte.
  EXPECT_EQ(percent_decode_path("a%00b"), std::nullopt);
  EXPECT_EQ(percent_decode("a%00b"), std::string("a\0b", 3));
}

TEST(PercentEncoding, EncodesOutsideTheGivenSetWithUpperCaseDigits) {
  const std::string text = "a b/é-_.!~*'()";
  // kUriComponentUnescaped keeps !~*'() while kRfc3986Unreserved escapes them. With an empty set
  // every byte is escaped, and decoding restores the text.
  EXPECT_EQ(percent_encode(text, kUriComponentUnescaped), "a%20b%2F%C3%A9-_.!~*'()");
  EXPECT_EQ(percent_encode(text, kRfc3986Unreserved), "a%20b%2F%C3%A9-_.%21~%2A%27%28%29");
  EXPECT_EQ(percent_decode(percent_encode(text, "")), text);
  EXPECT_EQ(hex_digit_value('f'), 15);
  EXPECT_EQ(hex_digit_value('G'), -1);
}

}  // namespace
}  // namespace brisklane::input
