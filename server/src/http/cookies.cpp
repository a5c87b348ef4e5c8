/*
 * Reads and writes HTTP cookies. parse_cookie_header splits a Cookie request header into a
 * name-to-value map, set_cookie_header builds one Set-Cookie value from CookieAttributes, and the
 * two URI helpers pass straight through to the shared percent-encoding code.
 */
#include "http/cookies.hpp"

#include "input/percent_encoding.hpp"

namespace brisklane::http {

namespace {
// Strips only spaces and tabs, not other whitespace.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

// Pieces without '=' or with an empty name are skipped, and emplace keeps the first value for a
// repeated name. A value wrapped in double quotes loses one pair, so a="x y" yields x y.
std::map<std::string, std::string> parse_cookie_header(std::string_view header) {
  std::map<std::string, std::string> out;
  while (!header.empty()) {
    auto semi = header.find(';');
    std::string_view pair = trim(header.substr(0, semi));
    header = semi == std::string_view::npos ? std::string_view{} : header.substr(semi + 1);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view name = trim(pair.substr(0, eq));
    std::string_view value = trim(pair.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (!name.empty()) out.emplace(std::string(name), std::string(value));
  }
  return out;
}

std::string set_cookie_header(std::string_view name, std::string_view value,
                              const CookieAttributes& a) {
  std::string out = std::string(name) + "=" + std::string(value);
  out += "; Path=" + a.path;
  // A negative max age omits Max-Age, giving a session cookie. Zero also adds an Expires at the
  // epoch, so the cookie is expired under either attribute.
  if (a.max_age_seconds >= 0) {
    out += "; Max-Age=" + std::to_string(a.max_age_seconds);
    if (a.max_age_seconds == 0) out += "; Expires=Thu, 01 Jan 1970 00:00:00 GMT";
  }
  if (!a.same_site.empty()) out += "; SameSite=" + a.same_site;
  if (a.secure) out += "; Secure";
  if (a.http_only) out += "; HttpOnly";
  return out;
}

std::string uri_encode_component(std::string_view text) {
  return input::encode_uri_component(text);
}

std::string uri_decode_component(std::string_view text) {
  return input::percent_decode(text);
}

}  // namespace brisklane::http
