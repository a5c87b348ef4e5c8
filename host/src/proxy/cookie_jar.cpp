/*
 * Keeps the service's cookies inside the host instead of the webview. store_set_cookie parses one
 * Set-Cookie header into the jar, replacing any entry with the same name and path and leaving out
 * one that has already expired. cookie_header and page_cookie_string build a Cookie string from
 * the live entries that match a path, through one shared filter-and-sort routine. The page variant
 * counts every request as https and leaves out HttpOnly cookies. The caller passes the current
 * time in Unix seconds to each call.
 */
#include "proxy/cookie_jar.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>

namespace app::proxy {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// RFC 6265 5.1.4: the cookie's path is the request path or a folder above it.
bool path_matches(std::string_view cookie_path, std::string_view request_path) {
  // An empty request path counts as "/". For example, cookie path "/a" matches "/a" and "/a/b" but
  // not "/ab", and "/a/" matches "/a/b".
  if (request_path.empty()) request_path = "/";
  if (request_path.rfind(cookie_path, 0) != 0) return false;
  return request_path.size() == cookie_path.size() || cookie_path.back() == '/' ||
         request_path[cookie_path.size()] == '/';
}

// A cookie with no expiry lives as long as the jar holds it. Otherwise it lives only while its
// expiry is strictly after now.
bool live(const StoredCookie& c, std::int64_t now) {
  return !c.expires_at || *c.expires_at > now;
}

// stable_sort keeps jar order among equal path lengths. Secure cookies are admitted only when
// https is true, and for_page removes HttpOnly ones.
std::string join(const CookieJar& jar, std::string_view path, bool https, std::int64_t now,
                 bool for_page) {
  // Longer paths first, as browsers send them.
  std::vector<const StoredCookie*> chosen;
  for (const auto& c : jar.cookies)
    if (live(c, now) && (https || !c.secure) && path_matches(c.path, path) &&
        !(for_page && c.http_only))
      chosen.push_back(&c);
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto* a, const auto* b) { return a->path.size() > b->path.size(); });
  std::string out;
  for (const auto* c : chosen) {
    if (!out.empty()) out += "; ";
    out += c->name + "=" + c->value;
  }
  return out;
}

}  // namespace

// Accepts the first format that consumes the whole trimmed text and reads it as UTC through
// timegm. Anything else gives nullopt.
std::optional<std::int64_t> parse_cookie_date(std::string_view text) {
  std::string value(trim(text));
  // The two-digit year first: "%Y" would take "94" as the year 94.
  for (const char* format : {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT",
                             "%a, %d-%b-%Y %H:%M:%S GMT", "%a %b %d %H:%M:%S %Y"}) {
    std::tm tm{};
    const char* end = strptime(value.c_str(), format, &tm);
    if (end && *end == '\0') return static_cast<std::int64_t>(timegm(&tm));
  }
  return std::nullopt;
}

// Only the first name=value pair names the cookie. A header without '=' or with an empty name is
// ignored. Attribute names match case-insensitively, and unknown attributes are skipped.
void store_set_cookie(CookieJar& jar, std::string_view header, std::int64_t now) {
  auto semi = header.find(';');
  std::string_view pair = trim(header.substr(0, semi));
  auto eq = pair.find('=');
  if (eq == std::string_view::npos) return;
  StoredCookie cookie;
  cookie.name = std::string(trim(pair.substr(0, eq)));
  cookie.value = std::string(trim(pair.substr(eq + 1)));
  if (cookie.name.empty()) return;

  std::optional<std::int64_t> max_age, expires;
  std::string_view rest = semi == std::string_view::npos ? "" : header.substr(semi + 1);
  while (!rest.empty()) {
    auto next = rest.find(';');
    std::string_view attribute = trim(rest.substr(0, next));
    rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
    auto aeq = attribute.find('=');
    std::string_view key = trim(attribute.substr(0, aeq));
    std::string_view value = aeq == std::string_view::npos ? "" : trim(attribute.substr(aeq + 1));
    // Max-Age must be an optional '-' followed only by digits. Zero or negative expires the cookie
    // at once (now - 1), and "Max-Age=60" at now 1000 gives 1060. A malformed or overflowing value
    // is ignored.
    if (equals_ignoring_case(key, "max-age")) {
      long long seconds = 0;
      bool negative = !value.empty() && value.front() == '-';
      std::string_view digits = negative ? value.substr(1) : value;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
      if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty())
        max_age = negative || seconds == 0 ? now - 1 : now + seconds;
    } else if (equals_ignoring_case(key, "expires")) {
      expires = parse_cookie_date(value);
    } else if (equals_ignoring_case(key, "path")) {
      // A Path that does not start with '/' is ignored, so the cookie keeps its default path.
      if (!value.empty() && value.front() == '/') cookie.path = std::string(value);
    } else if (equals_ignoring_case(key, "httponly")) {
      cookie.http_only = true;
    } else if (equals_ignoring_case(key, "secure")) {
      cookie.secure = true;
    }
  }
  // Max-Age takes precedence over Expires, whatever their order in the header.
  cookie.expires_at = max_age ? max_age : expires;

  // Any earlier cookie with the same name and path is removed first, so an already expired
  // replacement deletes it without being stored itself.
  auto same = [&](const StoredCookie& c) { return c.name == cookie.name && c.path == cookie.path; };
  jar.cookies.erase(std::remove_if(jar.cookies.begin(), jar.cookies.end(), same),
                    jar.cookies.end());
  if (live(cookie, now)) jar.cookies.push_back(std::move(cookie));
}

// Serves requests to the service; Secure cookies are included only when https is true.
std::string cookie_header(const CookieJar& jar, std::string_view path, bool https,
                          std::int64_t now) {
  return join(jar, path, https, now, false);
}

// Serves the page's document.cookie view, where every Secure cookie qualifies and HttpOnly ones
// never appear.
std::string page_cookie_string(const CookieJar& jar, std::string_view path, std::int64_t now) {
  return join(jar, path, true, now, true);
}

}  // namespace app::proxy
