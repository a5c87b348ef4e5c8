/*
 * Implements lib0's byte reader and writer and the UTF-8/UTF-16 conversions that the update
 * decoder uses. Every Reader method reads through read_u8 or read_bytes, and both compare against
 * the bytes left and throw DecodeError, so a read never passes the end. A Reader holds a
 * string_view, so its input must outlive the Reader and every view it returns. Writer appends to
 * one growing string. Strings arrive as UTF-8, are checked by is_valid_utf8 in read_var_string,
 * and only then are converted to UTF-16, the unit in which peers count text.
 */
#include "collab/lib0.hpp"

#include <cmath>

namespace brisklane::collab {

std::uint8_t Reader::read_u8() {
  if (pos_ >= bytes_.size()) throw DecodeError("unexpected end of update");
  return static_cast<std::uint8_t>(bytes_[pos_++]);
}

// Each byte holds seven bits, the low group first, and the high bit is set while more bytes
// follow: 0x96 0x01 gives 22 | 1 << 7 = 150. Shifts 0 through 49 allow eight bytes, and a ninth
// byte is refused even when it is zero. The running value is checked against 2^53 - 1 after every
// byte.
std::uint64_t Reader::read_var_uint() {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = read_u8();
    if (shift > 49) throw DecodeError("integer out of range");
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (value > kMaxSafeInteger) throw DecodeError("integer out of range");
    if ((byte & 0x80) == 0) return value;
  }
}

// The first byte carries 6 magnitude bits with 0x40 as the sign, so 0x45 reads as -5 and 0x40
// alone reads as -0. Each later byte adds 7 bits, starting at shift 6.
double Reader::read_var_int() {
  std::uint8_t byte = read_u8();
  const bool negative = (byte & 0x40) != 0;
  std::uint64_t value = byte & 0x3f;
  for (unsigned shift = 6; (byte & 0x80) != 0; shift += 7) {
    byte = read_u8();
    if (shift > 49) throw DecodeError("integer out of range");
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (value > kMaxSafeInteger) throw DecodeError("integer out of range");
  }
  const double magnitude = static_cast<double>(value);
  return negative ? -magnitude : magnitude;
}

std::string_view Reader::read_bytes(std::size_t count) {
  if (count > remaining()) throw DecodeError("length beyond the end of the update");
  const std::string_view part = bytes_.substr(pos_, count);
  pos_ += count;
  return part;
}

std::string_view Reader::read_var_bytes() {
  const std::uint64_t length = read_var_uint();
  if (length > remaining()) throw DecodeError("length beyond the end of the update");
  return read_bytes(static_cast<std::size_t>(length));
}

std::string_view Reader::read_var_string() {
  const std::string_view text = read_var_bytes();
  if (!is_valid_utf8(text)) throw DecodeError("malformed UTF-8 in string");
  return text;
}

void Writer::write_var_uint(std::uint64_t value) {
  while (value > 0x7f) {
    write_u8(static_cast<std::uint8_t>(0x80 | (value & 0x7f)));
    value >>= 7;
  }
  write_u8(static_cast<std::uint8_t>(value));
}

// Reverses read_var_int: 100 gives 0xA4 (continuation bit plus 100 & 0x3f = 36), then 0x01. It
// uses signbit rather than value < 0 so that -0 writes the sign byte 0x40.
void Writer::write_var_int(double value) {
  const bool negative = std::signbit(value);
  auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
  write_u8(static_cast<std::uint8_t>((magnitude > 0x3f ? 0x80 : 0) | (negative ? 0x40 : 0) |
                                     (magnitude & 0x3f)));
  magnitude >>= 6;
  while (magnitude > 0) {
    write_u8(static_cast<std::uint8_t>((magnitude > 0x7f ? 0x80 : 0) | (magnitude & 0x7f)));
    magnitude >>= 7;
  }
}

void Writer::write_var_bytes(std::string_view bytes) {
  write_var_uint(bytes.size());
  out_.append(bytes);
}

// Bounds on the first continuation byte refuse overlong forms (after 0xE0 it must be at least
// 0xA0, after 0xF0 at least 0x90). They also refuse encoded surrogates (after 0xED at most 0x9F)
// and code points past U+10FFFF (after 0xF4 at most 0x8F). Lead bytes 0x80..0xC1 and 0xF5 upward
// fall to the refusing branch.
bool is_valid_utf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned char lower = 0x80, upper = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
      extra = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      extra = 2;
      if (c == 0xe0) lower = 0xa0;
      if (c == 0xed) upper = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3;
      if (c == 0xf0) lower = 0x90;
      if (c == 0xf4) upper = 0x8f;
    } else {
      return false;
    }
    // The `extra` continuation bytes must all lie before n, so a lead byte too near the end is
    // refused.
    if (i + extra >= n) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char t = s[i + k];
      const unsigned char lo = k == 1 ? lower : 0x80;
      const unsigned char hi = k == 1 ? upper : 0xbf;
      if (t < lo || t > hi) return false;
    }
    i += extra + 1;
  }
  return true;
}

// The input is assumed to be validated: the lead byte alone gives the sequence length, and 0x3f >>
// extra keeps its 5, 4 or 3 payload bits. U+1F600 becomes 0xD83D 0xDE00, since 0xF600 >> 10 = 0x3D
// and 0xF600 & 0x3ff = 0x200.
std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    std::uint32_t cp = s[i];
    std::size_t extra = cp < 0x80 ? 0 : cp < 0xe0 ? 1 : cp < 0xf0 ? 2 : 3;
    if (extra > 0) cp &= (0x3f >> extra);
    for (std::size_t k = 1; k <= extra && i + k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const std::size_t n = utf16.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = utf16[i];
    // Only a high surrogate directly followed by a low one forms a pair. Any other surrogate falls
    // to the next branch.
    if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < n && utf16[i + 1] >= 0xdc00 &&
        utf16[i + 1] <= 0xdfff) {
      cp = 0x10000 + ((cp - 0xd800) << 10) + (utf16[i + 1] - 0xdc00);
      ++i;
    } else if (cp >= 0xd800 && cp <= 0xdfff) {
      cp = 0xfffd;
    }
    // Uses 1 byte below 0x80, 2 below 0x800, 3 below 0x10000 and 4 above that.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
      out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
  }
  return out;
}

}  // namespace brisklane::collab
