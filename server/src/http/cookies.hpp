#pragma once

#include <map>
#include <string>
#include <string_view>

namespace brisklane::http {

// Parses a Cookie header into name → value (first occurrence wins, values left encoded).
std::map<std::string, std::string> parse_cookie_header(std::string_view header);

struct CookieAttributes {
  bool http_only = false;
  bool secure = false;
  long max_age_seconds = -1;  // -1: session cookie; 0: delete
  std::string path = "/";
  std::string same_site = "Lax";
};

std::string set_cookie_header(std::string_view name, std::string_view value,
                              const CookieAttributes& attributes);

// encodeURIComponent / decodeURIComponent, as the page reads the `user` cookie.
std::string uri_encode_component(std::string_view text);
std::string uri_decode_component(std::string_view text);

}  // namespace brisklane::http
