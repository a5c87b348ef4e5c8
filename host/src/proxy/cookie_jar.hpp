// The service's cookies as the host keeps them for pages of the embedded client: WebKit keeps no
// cookies for the host's own scheme, so the host stands in for the browser's cookie store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::proxy {

struct StoredCookie {
  std::string name;
  std::string value;
  std::string path = "/";
  bool http_only = false;
  bool secure = false;
  std::optional<std::int64_t> expires_at;  // seconds since the epoch; none: until the host exits
};

// One service's cookies (host-only: the jar serves exactly one origin).
struct CookieJar {
  std::vector<StoredCookie> cookies;
};

// Files one Set-Cookie header under RFC 6265's rules: a cookie replaces the one with the same
// name and path, Max-Age wins over Expires, an expiry in the past deletes. A header without a
// name=value pair is ignored.
void store_set_cookie(CookieJar& jar, std::string_view header, std::int64_t now);

// The Cookie header for a request to `path`; Secure cookies only over https. Empty when none.
std::string cookie_header(const CookieJar& jar, std::string_view path, bool https,
                          std::int64_t now);

// What document.cookie shows a page at `path`: the same cookies without the HttpOnly ones
// (the host's scheme is a secure one, so Secure cookies are shown).
std::string page_cookie_string(const CookieJar& jar, std::string_view path, std::int64_t now);

// A cookie's Expires date (IMF-fixdate, with dashes, RFC 850 or asctime form) as seconds since
// the epoch; nullopt when it is none of those.
std::optional<std::int64_t> parse_cookie_date(std::string_view text);

}  // namespace app::proxy
