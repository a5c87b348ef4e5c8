/*
 * Converts between raw bytes and %XX escapes. escaped_byte reads one escape for both decoders,
 * which differ only in how they treat a bad escape. percent_encode writes escapes from an
 * upper-case digit table.
 */
#include "input/percent_encoding.hpp"

namespace brisklane::input {

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

namespace {

// The byte of the escape starting at text[at] ('%'), or -1 when it is not a whole escape.
int escaped_byte(std::string_view text, std::size_t at) {
  // Both digits must lie inside the text, so "%4" at the end or "%G1" gives -1.
  if (at + 2 >= text.size()) return -1;
  int hi = hex_digit_value(text[at + 1]);
  int lo = hex_digit_value(text[at + 2]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool is_ascii_alnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string percent_decode(std::string_view text, Plus plus) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    int byte = text[i] == '%' ? escaped_byte(text, i) : -1;
    if (byte >= 0) {
      out.push_back(static_cast<char>(byte));
      i += 2;
    } else {
      // Escapes are handled first, so "%2B" stays '+' even when '+' means a blank. With
      // Plus::Blank, "a+b%2Bc" decodes to "a b+c".
      out.push_back(plus == Plus::Blank && text[i] == '+' ? ' ' : text[i]);
    }
  }
  return out;
}

std::optional<std::string> percent_decode_path(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    int byte = escaped_byte(text, i);
    // -1 for a malformed escape and 0 for "%00" both fail the whole path.
    if (byte <= 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    i += 2;
  }
  return out;
}

std::string percent_encode(std::string_view text, std::string_view unescaped) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (is_ascii_alnum(c) || unescaped.find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The byte is unsigned, so both halves index 0 to 15, and a blank (0x20) becomes "%20".
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

}  // namespace brisklane::input
