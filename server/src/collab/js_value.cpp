/*
 * Converts a JavaScript-style dynamic value between three forms: a tagged binary encoding read
 * from a Reader and written to a Writer, JSON text over UTF-16 handled the way JSON.parse and
 * JSON.stringify do, and an nlohmann ordered_json tree. Both decoders recurse with a depth counter
 * checked by check_depth, so input nested past kMaxValueDepth throws DecodeError. Object members
 * live in a vector ordered like JavaScript property order: array-index keys come first in
 * ascending order, then the other keys in insertion order. set_member keeps that order for both
 * decoders. js_number_to_string formats numbers the way JavaScript prints them, and the JSON
 * writer uses it.
 */
#include "collab/js_value.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brisklane::collab {
namespace {

// Array-index keys ("0" .. "4294967294") come first in a JavaScript object's key order.
bool is_array_index(std::u16string_view key, std::uint64_t& index) {
  // Ten digits at most keeps the running value below 10^10, so the loop cannot overflow;
  // "4294967295" passes this check but is rejected by the bound below.
  if (key.empty() || key.size() > 10) return false;
  // A leading zero makes the key a plain string, so "01" sorts with the other non-index keys.
  if (key.size() > 1 && key[0] == u'0') return false;
  std::uint64_t value = 0;
  for (char16_t c : key) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  if (value >= 4294967295ULL) return false;
  index = value;
  return true;
}

// Depths 0 through kMaxValueDepth are accepted; the top-level value is depth 0.
void check_depth(std::size_t depth) {
  if (depth > kMaxValueDepth) throw DecodeError("value nested too deeply");
}

// Reads one tag byte and decodes the value it names; tags count down from 127, and each one pairs
// with the tag write_any emits for that kind.
JsValue read_any_at(Reader& reader, std::size_t depth) {
  check_depth(depth);
  const std::uint8_t tag = reader.read_u8();
  JsValue value;
  switch (tag) {
    case 127:
      return value;
    case 126:
      return JsValue::null();
    case 125:
      // A varint integer widens to a double, because JavaScript numbers are doubles.
      return JsValue::from_number(reader.read_var_int());
    case 124: {
      // A float32 is stored big-endian and assembled most significant byte first, so bytes 3f 80
      // 00 00 give 0x3f800000, which is 1.0f.
      const std::string_view raw = reader.read_bytes(4);
      std::uint32_t bits = 0;
      for (char c : raw) bits = (bits << 8) | static_cast<std::uint8_t>(c);
      return JsValue::from_number(static_cast<double>(std::bit_cast<float>(bits)));
    }
    case 123: {
      const std::string_view raw = reader.read_bytes(8);
      std::uint64_t bits = 0;
      for (char c : raw) bits = (bits << 8) | static_cast<std::uint8_t>(c);
      return JsValue::from_number(std::bit_cast<double>(bits));
    }
    case 122: {
      const std::string_view raw = reader.read_bytes(8);
      std::uint64_t bits = 0;
      for (char c : raw) bits = (bits << 8) | static_cast<std::uint8_t>(c);
      // The eight bytes are read as two's complement, so ff ff ff ff ff ff ff ff decodes to -1.
      value.kind = JsValue::Kind::BigInt;
      value.bigint = static_cast<std::int64_t>(bits);
      return value;
    }
    case 121:
      return JsValue::from_bool(false);
    case 120:
      return JsValue::from_bool(true);
    case 119:
      // Strings travel as UTF-8 on the wire and are held as UTF-16.
      return JsValue::from_string(utf8_to_utf16(reader.read_var_string()));
    case 118: {
      const std::uint64_t count = reader.read_var_uint();
      // Each member takes at least two bytes, so a count beyond that is a lie.
      if (count > reader.remaining()) throw DecodeError("length beyond the end of the update");
      value.kind = JsValue::Kind::Object;
      // A repeated key is passed to set_member, so the later value replaces the earlier one and
      // keeps the earlier position.
      for (std::uint64_t i = 0; i < count; ++i) {
        std::u16string key = utf8_to_utf16(reader.read_var_string());
        // The member is decoded before the key check so the reader moves past a dropped
        // "__proto__" value.
        JsValue member = read_any_at(reader, depth + 1);
        // Assigning "__proto__" sets the prototype, not a property: a peer never sees it.
        if (key == u"__proto__") continue;
        value.set_member(std::move(key), std::move(member));
      }
      return value;
    }
    case 117: {
      const std::uint64_t count = reader.read_var_uint();
      // Bounding count by the bytes left also caps the reserve below, so a forged count cannot
      // force a huge allocation.
      if (count > reader.remaining()) throw DecodeError("length beyond the end of the update");
      value.kind = JsValue::Kind::Array;
      value.items.reserve(static_cast<std::size_t>(count));
      for (std::uint64_t i = 0; i < count; ++i)
        value.items.push_back(read_any_at(reader, depth + 1));
      return value;
    }
    case 116:
      value.kind = JsValue::Kind::Bytes;
      value.bytes = std::string(reader.read_var_bytes());
      return value;
    default:
      // Any tag outside 116..127 ends decoding with an error.
      throw DecodeError("unknown value type " + std::to_string(tag));
  }
}

// Emits the low `bytes` bytes of bits, most significant first, matching the decode loops;
// 0x3f800000 with 4 writes 3f 80 00 00.
void write_big_endian(Writer& writer, std::uint64_t bits, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) writer.write_u8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// JSON text reader over UTF-16, following the JSON grammar that JSON.parse accepts.
class JsonParser {
 public:
  // Holds only a view, so the text must outlive the parser.
  explicit JsonParser(std::u16string_view text) : text_(text) {}

  // The whole text must be one value with only whitespace around it; "1 2" fails at the trailing
  // check.
  JsValue parse_document() {
    JsValue value = parse_value(0);
    skip_space();
    if (pos_ != text_.size()) fail();
    return value;
  }

 private:
  [[noreturn]] void fail() { throw DecodeError("malformed JSON text"); }

  // Only the four JSON whitespace characters are skipped; other Unicode spaces are malformed.
  void skip_space() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t' ||
                                   text_[pos_] == u'\n' || text_[pos_] == u'\r'))
      ++pos_;
  }

  // substr clamps at the end, so a shorter remaining text simply fails the compare.
  bool take(std::u16string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // The first character chooses the production; anything unrecognised falls to parse_number, which
  // fails when no number starts there.
  JsValue parse_value(std::size_t depth) {
    check_depth(depth);
    skip_space();
    if (pos_ >= text_.size()) fail();
    const char16_t c = text_[pos_];
    if (c == u'{') return parse_object(depth);
    if (c == u'[') return parse_array(depth);
    if (c == u'"') return JsValue::from_string(parse_string());
    if (take(u"true")) return JsValue::from_bool(true);
    if (take(u"false")) return JsValue::from_bool(false);
    if (take(u"null")) return JsValue::null();
    return JsValue::from_number(parse_number());
  }

  JsValue parse_object(std::size_t depth) {
    ++pos_;
    JsValue value;
    value.kind = JsValue::Kind::Object;
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == u'}') {
      ++pos_;
      return value;
    }
    while (true) {
      skip_space();
      // Keys must be quoted strings, so a trailing comma as in {"a":1,} fails here.
      if (pos_ >= text_.size() || text_[pos_] != u'"') fail();
      std::u16string key = parse_string();
      skip_space();
      if (pos_ >= text_.size() || text_[pos_] != u':') fail();
      ++pos_;
      // Duplicate keys keep the last value, in the first key's position, as JSON.parse does.
      value.set_member(std::move(key), parse_value(depth + 1));
      skip_space();
      if (pos_ >= text_.size()) fail();
      if (text_[pos_] == u',') {
        ++pos_;
        continue;
      }
      if (text_[pos_] == u'}') {
        ++pos_;
        return value;
      }
      fail();
    }
  }

  JsValue parse_array(std::size_t depth) {
    ++pos_;
    JsValue value;
    value.kind = JsValue::Kind::Array;
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == u']') {
      ++pos_;
      return value;
    }
    while (true) {
      // "[1,]" fails because parse_value meets ']' and parse_number rejects it.
      value.items.push_back(parse_value(depth + 1));
      skip_space();
      if (pos_ >= text_.size()) fail();
      if (text_[pos_] == u',') {
        ++pos_;
        continue;
      }
      if (text_[pos_] == u']') {
        ++pos_;
        return value;
      }
      fail();
    }
  }

  // fail() never returns, so no value is needed after it.
  int hex_digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    fail();
  }

  // Called with pos_ on the opening quote; raw control characters below 0x20 are rejected, as the
  // JSON grammar requires.
  std::u16string parse_string() {
    ++pos_;
    std::u16string out;
    while (true) {
      if (pos_ >= text_.size()) fail();
      const char16_t c = text_[pos_++];
      if (c == u'"') return out;
      if (c < 0x20) fail();
      if (c != u'\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) fail();
      const char16_t e = text_[pos_++];
      switch (e) {
        case u'"':
          out.push_back(u'"');
          break;
        case u'\\':
          out.push_back(u'\\');
          break;
        case u'/':
          out.push_back(u'/');
          break;
        case u'b':
          out.push_back(u'\b');
          break;
        case u'f':
          out.push_back(u'\f');
          break;
        case u'n':
          out.push_back(u'\n');
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        case u't':
          out.push_back(u'\t');
          break;
        case u'u': {
          if (pos_ + 4 > text_.size()) fail();
          char16_t unit = 0;
          for (int i = 0; i < 4; ++i)
            unit = static_cast<char16_t>(unit * 16 + hex_digit(text_[pos_++]));
          out.push_back(unit);
          break;
        }
        default:
          fail();
      }
    }
  }

  // Checks the JSON number grammar before converting: optional minus, then "0" or a digit run,
  // then an optional fraction and exponent. "-" and ".5" fail, and "01" stops after the "0", so
  // the trailing check rejects it.
  double parse_number() {
    const std::size_t start = pos_;
    auto digit = [&] { return pos_ < text_.size() && text_[pos_] >= u'0' && text_[pos_] <= u'9'; };
    if (pos_ < text_.size() && text_[pos_] == u'-') ++pos_;
    if (!digit()) fail();
    if (text_[pos_] == u'0') {
      ++pos_;
    } else {
      while (digit()) ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      ++pos_;
      if (!digit()) fail();
      while (digit()) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == u'+' || text_[pos_] == u'-')) ++pos_;
      if (!digit()) fail();
      while (digit()) ++pos_;
    }
    std::string ascii;
    ascii.reserve(pos_ - start);
    // Narrowing is exact because only ASCII digits, signs, '.', 'e' and 'E' were consumed.
    for (std::size_t i = start; i < pos_; ++i) ascii.push_back(static_cast<char>(text_[i]));
    // strtod rounds correctly and gives infinity or zero past the range, as JSON.parse does.
    return std::strtod(ascii.c_str(), nullptr);
  }

  // pos_ is the index of the next unread UTF-16 unit in text_.
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Widens each byte to one UTF-16 unit, which is only meaningful for ASCII input.
void append_ascii(std::u16string& out, std::string_view ascii) {
  for (char c : ascii) out.push_back(static_cast<char16_t>(c));
}

void quote_json_string(std::u16string& out, std::u16string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back(u'"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    switch (c) {
      case u'\b':
        append_ascii(out, "\\b");
        continue;
      case u'\t':
        append_ascii(out, "\\t");
        continue;
      case u'\n':
        append_ascii(out, "\\n");
        continue;
      case u'\f':
        append_ascii(out, "\\f");
        continue;
      case u'\r':
        append_ascii(out, "\\r");
        continue;
      case u'"':
        append_ascii(out, "\\\"");
        continue;
      case u'\\':
        append_ascii(out, "\\\\");
        continue;
      default:
        break;
    }
    bool lone_surrogate = false;
    if (c >= 0xd800 && c <= 0xdbff) {
      lone_surrogate = !(i + 1 < s.size() && s[i + 1] >= 0xdc00 && s[i + 1] <= 0xdfff);
      if (!lone_surrogate) {
        out.push_back(c);
        out.push_back(s[++i]);
        continue;
      }
    } else if (c >= 0xdc00 && c <= 0xdfff) {
      lone_surrogate = true;
    }
    if (c < 0x20 || lone_surrogate) {
      append_ascii(out, "\\u");
      // Four hex digits, highest nibble first, so 0x1f becomes "001f".
      out.push_back(static_cast<char16_t>(kHex[(c >> 12) & 0xf]));
      out.push_back(static_cast<char16_t>(kHex[(c >> 8) & 0xf]));
      out.push_back(static_cast<char16_t>(kHex[(c >> 4) & 0xf]));
      out.push_back(static_cast<char16_t>(kHex[c & 0xf]));
    } else {
      out.push_back(c);
    }
  }
  out.push_back(u'"');
}

// Undefined prints as null, as it does inside arrays, and non-finite numbers also print as null;
// object members holding Undefined are omitted.
void stringify_into(std::u16string& out, const JsValue& value) {
  switch (value.kind) {
    case JsValue::Kind::Undefined:
    case JsValue::Kind::Null:
      append_ascii(out, "null");
      return;
    case JsValue::Kind::Boolean:
      append_ascii(out, value.boolean ? "true" : "false");
      return;
    case JsValue::Kind::Number:
      // Finite numbers use JavaScript formatting, so 1e21 prints "1e+21" and 0.5 prints "0.5".
      append_ascii(out, std::isfinite(value.number) ? js_number_to_string(value.number) : "null");
      return;
    case JsValue::Kind::BigInt:
      // JSON.stringify throws on BigInt; such a value cannot come out of JSON text.
      append_ascii(out, std::to_string(value.bigint));
      return;
    case JsValue::Kind::String:
      quote_json_string(out, value.string);
      return;
    case JsValue::Kind::Array:
      out.push_back(u'[');
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out.push_back(u',');
        stringify_into(out, value.items[i]);
      }
      out.push_back(u']');
      return;
    case JsValue::Kind::Bytes: {
      // A byte array prints as an object of its indices.
      out.push_back(u'{');
      // Bytes 0x01 0xff print as {"0":1,"1":255}.
      for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        if (i > 0) out.push_back(u',');
        append_ascii(out, "\"" + std::to_string(i) +
                              "\":" + std::to_string(static_cast<std::uint8_t>(value.bytes[i])));
      }
      out.push_back(u'}');
      return;
    }
    case JsValue::Kind::Object: {
      out.push_back(u'{');
      bool first = true;
      for (const auto& [key, member] : value.members) {
        if (member.kind == JsValue::Kind::Undefined) continue;
        if (!first) out.push_back(u',');
        first = false;
        quote_json_string(out, key);
        out.push_back(u':');
        stringify_into(out, member);
      }
      out.push_back(u'}');
      return;
    }
  }
}

}  // namespace

// Each factory sets the kind and the single field that kind uses.
JsValue JsValue::null() {
  JsValue v;
  v.kind = Kind::Null;
  return v;
}
JsValue JsValue::from_bool(bool value) {
  JsValue v;
  v.kind = Kind::Boolean;
  v.boolean = value;
  return v;
}
JsValue JsValue::from_number(double value) {
  JsValue v;
  v.kind = Kind::Number;
  v.number = value;
  return v;
}
JsValue JsValue::from_string(std::u16string value) {
  JsValue v;
  v.kind = Kind::String;
  v.string = std::move(value);
  return v;
}

// A known key is replaced in place. A new array-index key is placed before the first member that
// is not a smaller index, so adding "3" to "1","7","x" gives "1","3","7","x". Other new keys are
// appended. Each call scans linearly.
void JsValue::set_member(std::u16string key, JsValue value) {
  for (auto& [existing, member] : members) {
    if (existing == key) {
      member = std::move(value);
      return;
    }
  }
  std::uint64_t index = 0;
  if (is_array_index(key, index)) {
    auto at = members.begin();
    std::uint64_t other = 0;
    while (at != members.end() && is_array_index(at->first, other) && other < index) ++at;
    members.emplace(at, std::move(key), std::move(value));
    return;
  }
  members.emplace_back(std::move(key), std::move(value));
}

// Linear search that returns nullptr when the key is absent; the pointer is invalidated by any
// later change to members.
const JsValue* JsValue::member(std::u16string_view key) const {
  for (const auto& [existing, value] : members)
    if (existing == key) return &value;
  return nullptr;
}

// JavaScript truthiness: 0, -0, NaN, 0n and the empty string are false, and arrays, objects and
// bytes are true even when empty.
bool JsValue::truthy() const {
  switch (kind) {
    case Kind::Undefined:
    case Kind::Null:
      return false;
    case Kind::Boolean:
      return boolean;
    case Kind::Number:
      return number != 0 && !std::isnan(number);
    case Kind::BigInt:
      return bigint != 0;
    case Kind::String:
      return !string.empty();
    default:
      return true;
  }
}

// Structural equality. Numbers compare with ==, so NaN differs from itself and 0 equals -0, and
// objects with the same members in a different order are unequal.
bool operator==(const JsValue& a, const JsValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case JsValue::Kind::Undefined:
    case JsValue::Kind::Null:
      return true;
    case JsValue::Kind::Boolean:
      return a.boolean == b.boolean;
    case JsValue::Kind::Number:
      return a.number == b.number;
    case JsValue::Kind::BigInt:
      return a.bigint == b.bigint;
    case JsValue::Kind::String:
      return a.string == b.string;
    case JsValue::Kind::Array:
      return a.items == b.items;
    case JsValue::Kind::Object:
      return a.members == b.members;
    case JsValue::Kind::Bytes:
      return a.bytes == b.bytes;
  }
  return false;
}

JsValue read_any(Reader& reader) {
  return read_any_at(reader, 0);
}

// Numbers take the shortest form. Integers within ±2147483647 are written as a varint (5 → tag
// 125). Values a float32 holds exactly take four bytes (0.5 or 1e10 → tag 124). NaN and everything
// else take eight bytes (0.1 → tag 123).
void write_any(Writer& writer, const JsValue& value) {
  switch (value.kind) {
    case JsValue::Kind::Undefined:
      writer.write_u8(127);
      return;
    case JsValue::Kind::Null:
      writer.write_u8(126);
      return;
    case JsValue::Kind::Number: {
      const double n = value.number;
      if (std::isfinite(n) && std::trunc(n) == n && std::fabs(n) <= 2147483647.0) {
        writer.write_u8(125);
        writer.write_var_int(n);
      } else if (std::isnan(n) || static_cast<double>(static_cast<float>(n)) != n) {
        writer.write_u8(123);
        write_big_endian(writer, std::bit_cast<std::uint64_t>(n), 8);
      } else {
        writer.write_u8(124);
        write_big_endian(writer, std::bit_cast<std::uint32_t>(static_cast<float>(n)), 4);
      }
      return;
    }
    case JsValue::Kind::BigInt:
      writer.write_u8(122);
      write_big_endian(writer, static_cast<std::uint64_t>(value.bigint), 8);
      return;
    case JsValue::Kind::Boolean:
      writer.write_u8(value.boolean ? 120 : 121);
      return;
    case JsValue::Kind::String:
      writer.write_u8(119);
      writer.write_var_string(utf16_to_utf8(value.string));
      return;
    case JsValue::Kind::Object:
      writer.write_u8(118);
      // Writes the member count, then key and value pairs in stored order, which read_any_at reads
      // back in the same order.
      writer.write_var_uint(value.members.size());
      for (const auto& [key, member] : value.members) {
        writer.write_var_string(utf16_to_utf8(key));
        write_any(writer, member);
      }
      return;
    case JsValue::Kind::Array:
      writer.write_u8(117);
      writer.write_var_uint(value.items.size());
      for (const auto& item : value.items) write_any(writer, item);
      return;
    case JsValue::Kind::Bytes:
      writer.write_u8(116);
      writer.write_var_bytes(value.bytes);
      return;
  }
}

JsValue parse_json(std::u16string_view text) {
  return JsonParser(text).parse_document();
}

std::u16string stringify_json(const JsValue& value) {
  // A top-level Undefined yields the text "undefined", while nested ones become null or are
  // dropped.
  if (value.kind == JsValue::Kind::Undefined) return u"undefined";
  std::u16string out;
  stringify_into(out, value);
  return out;
}

// Standard base64 with '=' padding: "Man" → "TWFu", "Ma" → "TWE=", "M" → "TQ==". The loop takes
// full triples, and the tail handles one or two leftover bytes.
std::string base64_encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63],
            kAlphabet[n & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '='};
  }
  return out;
}

// Integral numbers below 2^53 in magnitude become int64, so 3.0 prints as 3; other finite numbers
// stay doubles. Bytes become {"$bytes": base64}, and Undefined members are dropped as in
// stringify_into.
nlohmann::ordered_json value_to_json(const JsValue& value) {
  switch (value.kind) {
    case JsValue::Kind::Undefined:
    case JsValue::Kind::Null:
      return nullptr;
    case JsValue::Kind::Boolean:
      return value.boolean;
    case JsValue::Kind::Number:
      if (!std::isfinite(value.number)) return nullptr;
      if (std::trunc(value.number) == value.number && std::fabs(value.number) < 9007199254740992.0)
        return static_cast<std::int64_t>(value.number);
      return value.number;
    case JsValue::Kind::BigInt:
      return value.bigint;
    case JsValue::Kind::String:
      return utf16_to_utf8(value.string);
    case JsValue::Kind::Bytes:
      return {{"$bytes", base64_encode(value.bytes)}};
    case JsValue::Kind::Array: {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const JsValue& item : value.items) out.push_back(value_to_json(item));
      return out;
    }
    case JsValue::Kind::Object: {
      nlohmann::ordered_json out = nlohmann::ordered_json::object();
      for (const auto& [key, member] : value.members)
        if (member.kind != JsValue::Kind::Undefined)
          out[utf16_to_utf8(key)] = value_to_json(member);
      return out;
    }
  }
  return nullptr;
}

// Takes the shortest round-trip digits from to_chars in scientific form, then lays them out by
// JavaScript's rules using digit count k and decimal point position n. For example, 123 gives
// "1.23e+02", so digits "123", k=3 and n=3, which prints "123".
std::string js_number_to_string(double value) {
  if (std::isnan(value)) return "NaN";
  // Both zeros print as "0".
  if (value == 0) return "0";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string sign = value < 0 ? "-" : "";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e_at = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_at))
    if (c != '.') digits.push_back(c);
  const int exponent = std::atoi(std::string(text.substr(e_at + 1)).c_str());
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;
  if (k <= n && n <= 21) return sign + digits + std::string(static_cast<std::size_t>(n - k), '0');
  if (0 < n && n <= 21)
    return sign + digits.substr(0, static_cast<std::size_t>(n)) + "." +
           digits.substr(static_cast<std::size_t>(n));
  // 0.001 gives digits "1" with n=-2, which prints "0.001".
  if (-6 < n && n <= 0)
    return sign + "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  // Past these ranges the exponent form is used: 1e21 (n=22) gives "1e+21", and 1.5e-7 (n=-6)
  // gives "1.5e-7".
  const std::string exp = (n - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(n - 1));
  if (k == 1) return sign + digits + "e" + exp;
  return sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + exp;
}

}  // namespace brisklane::collab
