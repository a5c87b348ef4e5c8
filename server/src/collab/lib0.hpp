// Include as "collab/lib0.hpp"; link the CMake target brisklane_collab.
// The lib0 binary encoding that the Yjs update format is written in: variable-length
// integers, length-prefixed strings and byte arrays. Reading is bounded: every read checks
// the bytes that remain before it takes or allocates anything, so truncated, oversized or
// malicious input ends in DecodeError, never in a crash or an allocation sized by the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brisklane::collab {

// Input that is not a well-formed encoding (truncated, out of range, unknown kinds).
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Largest integer a peer can represent exactly (JavaScript numbers): 2^53 - 1.
inline constexpr std::uint64_t kMaxSafeInteger = (std::uint64_t{1} << 53) - 1;

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }

  // Throws DecodeError when no byte is left.
  std::uint8_t read_u8();
  // Unsigned LEB128 of at most 53 bits; longer or larger encodings are refused.
  std::uint64_t read_var_uint();
  // lib0's signed form: first byte holds continuation, sign and 6 bits. Returned as the
  // double a peer reads (so -0 survives); magnitudes beyond 2^53 - 1 are refused.
  double read_var_int();
  // Length-prefixed bytes; the length is checked against what remains before copying.
  std::string_view read_var_bytes();
  // Length-prefixed UTF-8, validated strictly (peers refuse malformed UTF-8 the same way).
  std::string_view read_var_string();
  std::string_view read_bytes(std::size_t count);

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

class Writer {
 public:
  void write_u8(std::uint8_t byte) { out_.push_back(static_cast<char>(byte)); }
  void write_var_uint(std::uint64_t value);
  // Writes `value` as lib0 does for integers (sign bit, -0 kept); |value| < 2^53.
  void write_var_int(double value);
  void write_var_bytes(std::string_view bytes);
  // `utf8` must already be valid UTF-8.
  void write_var_string(std::string_view utf8) { write_var_bytes(utf8); }
  void write_bytes(std::string_view bytes) { out_.append(bytes); }

  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }
  std::size_t size() const { return out_.size(); }

 private:
  std::string out_;
};

// True when `text` is UTF-8 as a strict decoder accepts it: no overlong forms, no encoded
// surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// UTF-8 (already valid) to UTF-16 code units, the unit in which peers count text.
std::u16string utf8_to_utf16(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, as a peer's text encoder writes it.
std::string utf16_to_utf8(std::u16string_view utf16);

}  // namespace brisklane::collab
