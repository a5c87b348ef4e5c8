// The lib0 reader refuses every malformed or hostile encoding with DecodeError and reads
// well-formed ones exactly as peers write them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collab/js_value.hpp"
#include "collab/lib0.hpp"

namespace brisklane::collab {
namespace {

// Each int is narrowed to char, so values up to 0xff give the raw byte.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The values cover the one-byte limit (127), the first two-byte value (128), 32 bits and
// kMaxSafeInteger, the largest value accepted. at_end confirms nothing is left unread.
TEST(Lib0, VarUintRoundTripsUpTo53Bits) {
  for (std::uint64_t value : {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128},
                              std::uint64_t{300}, std::uint64_t{0xffffffff}, kMaxSafeInteger}) {
    Writer writer;
    writer.write_var_uint(value);
    Reader reader(writer.bytes());
    EXPECT_EQ(reader.read_var_uint(), value);
    EXPECT_TRUE(reader.at_end());
  }
}

// -0.0 compares equal to 0.0, so only the signbit check proves the sign survived the round trip.
TEST(Lib0, VarIntKeepsSignAndNegativeZero) {
  for (double value : {0.0, -0.0, 1.0, -1.0, 63.0, -64.0, 2147483647.0, -2147483648.0}) {
    Writer writer;
    writer.write_var_int(value);
    Reader reader(writer.bytes());
    const double read = reader.read_var_int();
    EXPECT_EQ(read, value);
    EXPECT_EQ(std::signbit(read), std::signbit(value));
  }
  Writer minus_zero;
  minus_zero.write_var_int(-0.0);
  EXPECT_EQ(minus_zero.bytes(), bytes({0x40}));
}

// `op` picks which reader the case runs. Each case is expected to throw DecodeError rather than
// return a partial value.
TEST(Lib0, RefusesMalformedEncodings) {
  struct Case {
    const char* name;
    std::string input;
    int op;  // 0 var uint, 1 var int, 2 var string, 3 var bytes
  };
  const Case cases[] = {
      {"empty input", "", 0},
      {"unterminated var uint", bytes({0x80, 0x80}), 0},
      {"var uint beyond 53 bits", bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}), 0},
      {"ten-byte var uint", bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), 0},
      {"unterminated var int", bytes({0xc0}), 1},
      {"var int beyond 53 bits", bytes({0xbf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}), 1},
      {"string longer than input", bytes({0x05, 'a', 'b'}), 2},
      {"string length near 2^53", bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x0f}), 2},
      {"overlong UTF-8", bytes({0x02, 0xc0, 0xaf}), 2},
      {"encoded surrogate", bytes({0x03, 0xed, 0xa0, 0x80}), 2},
      {"truncated UTF-8", bytes({0x01, 0xe2}), 2},
      {"code point above U+10FFFF", bytes({0x04, 0xf4, 0x90, 0x80, 0x80}), 2},
      {"bytes longer than input", bytes({0x03, 0x00}), 3},
  };
  // A fresh Reader per case keeps one case's read position from affecting the next.
  for (const Case& c : cases) {
    Reader reader(c.input);
    EXPECT_THROW(
        {
          if (c.op == 0) reader.read_var_uint();
          if (c.op == 1) reader.read_var_int();
          if (c.op == 2) reader.read_var_string();
          if (c.op == 3) reader.read_var_bytes();
        },
        DecodeError)
        << c.name;
  }
}

// A high surrogate with no low half after it becomes U+FFFD (EF BF BD) instead of an invalid byte
// sequence.
TEST(Lib0, Utf16ConversionReplacesLoneSurrogates) {
  EXPECT_EQ(utf8_to_utf16("a\xf0\x9f\x98\x80"), std::u16string(u"a\U0001F600"));
  EXPECT_EQ(utf16_to_utf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
  const char16_t lone[] = {u'x', 0xd83d, 0};
  EXPECT_EQ(utf16_to_utf8(lone), "x\xef\xbf\xbd");
}

// The first byte is the type tag: 125 var int, 124 float32, 123 float64. 4294967296 (2^32) is
// outside the var int range but exact in float32, while 0.1 is not exact in float32, so it needs
// float64.
TEST(JsValues, AnyEncodingMatchesPeers) {
  // Integers in range are var ints, other numbers float32 when exact, else float64.
  struct Case {
    double number;
    std::string encoded;
  };
  const Case cases[] = {
      {5, bytes({125, 5})},
      {-0.0, bytes({125, 0x40})},
      {0.5, bytes({124, 0x3f, 0x00, 0x00, 0x00})},
      {0.1, bytes({123, 0x3f, 0xb9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9a})},
      {4294967296.0, bytes({124, 0x4f, 0x80, 0x00, 0x00})},
  };
  for (const Case& c : cases) {
    Writer writer;
    write_any(writer, JsValue::from_number(c.number));
    EXPECT_EQ(writer.bytes(), c.encoded) << c.number;
  }
}

TEST(JsValues, ObjectKeysFollowJavaScriptOrder) {
  // The expected output lists integer-like keys first in numeric order ("2" before "10"), then the
  // other keys in order of first appearance. A duplicate "b" keeps its first position but takes
  // the last value, 5.
  const JsValue parsed = parse_json(u"{\"b\":1,\"10\":2,\"a\":3,\"2\":4,\"b\":5}");
  EXPECT_EQ(stringify_json(parsed), u"{\"2\":4,\"10\":2,\"b\":5,\"a\":3}");
}

TEST(JsValues, JsonPrintsLikeJavaScript) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"1.0", u"1"},
      {u"-0", u"0"},
      {u"1e21", u"1e+21"},
      {u"123456789012345678901", u"123456789012345680000"},
      {u"0.000001", u"0.000001"},
      {u"1.5e-7", u"1.5e-7"},
      {u"1e400", u"null"},
      {u"\"\\u0041\\ud800\\n\\u001f\"", u"\"A\\ud800\\n\\u001f\""},
      {u" [ true , null , {} ] ", u"[true,null,{}]"},
  };
  for (const auto& [input, printed] : cases) EXPECT_EQ(stringify_json(parse_json(input)), printed);
  // The inputs are rejected for being empty, a trailing comma, a key without a value, a leading
  // zero, a raw control character in a string, a cut-off literal, and two top-level values.
  for (std::u16string bad : {u"", u"[1,]", u"{\"a\"}", u"01", u"\"\x01\"", u"tru", u"1 2"})
    EXPECT_THROW(parse_json(bad), DecodeError);
}

// The pair 117, 1 is repeated a thousand times so the value nests a thousand levels deep. The
// binary reader and the JSON parser are both expected to refuse that depth.
TEST(JsValues, RefusesDeepNesting) {
  std::string encoded;
  for (int i = 0; i < 1000; ++i) encoded += bytes({117, 1});
  encoded += bytes({126});
  Reader reader(encoded);
  EXPECT_THROW(read_any(reader), DecodeError);
  EXPECT_THROW(parse_json(std::u16string(1000, u'[') + std::u16string(1000, u']')), DecodeError);
}

}  // namespace
}  // namespace brisklane::collab
