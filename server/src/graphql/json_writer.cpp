/*
 * Serialises a json value as compact JSON text appended to the caller's string, with no whitespace
 * between tokens. write_json recurses through objects and arrays and hands leaves to the helpers.
 * write_string escapes strings as JSON requires and, through utf8_sequence, replaces broken UTF-8
 * with U+FFFD. Non-finite floats become null, and integers are formatted with std::to_chars.
 */
#include "graphql/json_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace gql {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence starting at text[i] (Unicode table 3-7), or the
// negated number of bytes that form its longest valid prefix (at least 1) when it is broken:
// those bytes become one replacement character and reading goes on after them.
long utf8_sequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Lead bytes C0, C1 and F5 to FF reach the else branch. The narrowed low and high bounds apply
  // only to the second byte; for example, E0 must be followed by A0 to BF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;  // a continuation byte or one that never starts a sequence
  }
  for (std::size_t k = 1; k < length; ++k) {
    // For example, with E2 82 41: E2 calls for three bytes and 82 is in range, but 41 is not, so
    // -2 is returned. E2 82 become one U+FFFD, and 41 is read next as A.
    if (i + k >= text.size()) return -static_cast<long>(k);
    const unsigned char c = byte(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) return -static_cast<long>(k);
  }
  return static_cast<long>(length);
}

void write_string(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  // Bytes that need no change are not copied one at a time. flush appends the pending run just
  // before an escape or a replacement is written.
  std::size_t plain = 0;  // start of the run not yet copied
  std::size_t i = 0;
  const auto flush = [&](std::size_t end) { out.append(text.data() + plain, end - plain); };
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Printable ASCII other than the quote and the backslash stays as it is, and so does 0x7F.
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      const long n = utf8_sequence(text, i);
      // A well-formed sequence stays in the pending run and is copied unchanged.
      if (n > 0) {
        i += static_cast<std::size_t>(n);
        continue;
      }
      flush(i);
      out.append(kReplacement);
      i += static_cast<std::size_t>(-n);
      plain = i;
      continue;
    }
    flush(i);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\r':
        out.append("\\r");
        break;
      default: {
        const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escaped, sizeof escaped);
      }
    }
    ++i;
    plain = i;
  }
  flush(text.size());
  out.push_back('"');
}

void write_float(double value, std::string& out) {
  // JSON has no NaN or infinity, so such values are written as null.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  std::array<char, 64> buffer{};
  char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), end);
}

template <class Integer>
void write_integer(Integer value, std::string& out) {
  // 24 characters hold any 64-bit value; the longest needs 20.
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

}  // namespace

void write_json(const json& value, std::string& out) {
  switch (value.type()) {
    case json::value_t::object: {
      out.push_back('{');
      bool first = true;
      // Members are written in the container's own iteration order, and keys get the same escaping
      // as string values.
      for (const auto& [key, member] : value.get_ref<const json::object_t&>()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(key, out);
        out.push_back(':');
        write_json(member, out);
      }
      out.push_back('}');
      return;
    }
    case json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& item : value.get_ref<const json::array_t&>()) {
        if (!first) out.push_back(',');
        first = false;
        write_json(item, out);
      }
      out.push_back(']');
      return;
    }
    case json::value_t::string:
      write_string(value.get_ref<const std::string&>(), out);
      return;
    case json::value_t::boolean:
      out.append(value.get<bool>() ? "true" : "false");
      return;
    case json::value_t::number_integer:
      write_integer(value.get<std::int64_t>(), out);
      return;
    case json::value_t::number_unsigned:
      write_integer(value.get<std::uint64_t>(), out);
      return;
    case json::value_t::number_float:
      write_float(value.get<double>(), out);
      return;
    case json::value_t::null:
      out.append("null");
      return;
    // Binary and discarded values fall back to the library's own dump, with invalid UTF-8
    // replaced.
    case json::value_t::binary:
    case json::value_t::discarded:
      out.append(value.dump(-1, ' ', false, json::error_handler_t::replace));
      return;
  }
}

}  // namespace gql
