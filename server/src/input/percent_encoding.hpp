// Include as "input/percent_encoding.hpp"; link the CMake target brisklane_input.
// Hexadecimal digits and percent-encoding (RFC 3986) for every place that reads or writes
// them: request paths, query strings, cookies and escapes in GraphQL strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brisklane::input {

// The value of one hexadecimal digit (either case), or -1 when `c` is not one.
int hex_digit_value(char c);

// What a '+' means where it is decoded: itself (paths, cookies, most parameters) or a blank
// (HTML form bodies, application/x-www-form-urlencoded).
enum class Plus { Literal, Blank };

// Decodes "%XX" escapes. Leniently, as browsers do: a '%' that is not followed by two
// hexadecimal digits stays as it is. Never fails.
std::string percent_decode(std::string_view text, Plus plus = Plus::Literal);

// Decodes "%XX" escapes of a URL path strictly: nullopt for a malformed escape or an encoded
// NUL, which no file name or route may contain.
std::optional<std::string> percent_decode_path(std::string_view text);

// Escapes every byte except ASCII letters, digits and the characters in `unescaped`, as
// "%XX" with upper-case digits.
std::string percent_encode(std::string_view text, std::string_view unescaped);

// The characters JavaScript's encodeURIComponent leaves as they are (besides letters and
// digits), and those RFC 3986 calls unreserved.
inline constexpr std::string_view kUriComponentUnescaped = "-_.!~*'()";
inline constexpr std::string_view kRfc3986Unreserved = "-_.~";

// As JavaScript's encodeURIComponent: for a value placed in a link's path or query.
inline std::string encode_uri_component(std::string_view text) {
  return percent_encode(text, kUriComponentUnescaped);
}

}  // namespace brisklane::input
