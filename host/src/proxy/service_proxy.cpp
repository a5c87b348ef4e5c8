/*
 * Decides which page requests belong to the service and reshapes traffic in both directions.
 * to_service builds the outgoing request from the page's path, an allow-list of its headers, the
 * jar's cookies and the host's origin. absorb_answer_headers files each Set-Cookie into the same
 * jar and strips the headers the page must not see. The jar is the state the two share, so one
 * answer's cookies go out with the next request.
 */
#include "proxy/service_proxy.hpp"

#include <algorithm>
#include <cctype>

#include "url.hpp"

namespace app::proxy {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

// For example, GET / is an asset while POST / goes to the service. "/apix" is not a service path:
// only "/api" itself or the "/api/" prefix match.
bool is_service_request(std::string_view method, std::string_view path) {
  if (path == "/api" || starts_with(path, "/api/") || starts_with(path, "/files/")) return true;
  return (path == "/" || path == "/graphql") && method != "GET" && method != "HEAD";
}

// Header names compare case-insensitively. The first Origin header decides; a request with none
// counts as the host's own.
bool from_own_origin(const Headers& page_headers, std::string_view own_origin) {
  for (const auto& [name, value] : page_headers)
    if (lower(name) == "origin") return value == own_origin;
  return true;
}

ServiceRequest to_service(std::string_view method, std::string_view path_and_query,
                          const Headers& page_headers, const std::string& service_url,
                          const CookieJar& jar, std::string_view own_origin, std::int64_t now) {
  // Only what describes the request itself; the page's cookies and origin are the host's to set.
  static const char* const kPassed[] = {"accept",   "accept-language", "content-type",
                                        "range",    "if-none-match",   "if-modified-since",
                                        "if-range", "user-agent",      "cache-control"};
  ServiceRequest out;
  out.method = std::string(method);
  std::string base = service_url;
  if (base.empty() || base.back() != '/') base.push_back('/');
  std::string_view relative = path_and_query;
  if (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  out.url = base + std::string(relative);
  // Matching lowercases the name, but the page's spelling is what goes out. Origin and Cookie are
  // not on the list, so the page's own are never passed.
  for (const auto& [name, value] : page_headers) {
    std::string key = lower(name);
    if (std::find(std::begin(kPassed), std::end(kPassed), key) != std::end(kPassed))
      out.headers.emplace_back(name, value);
  }
  // Cookies match the path the service sees, which carries the service address's own prefix.
  auto target = parse_url(out.url);
  // If the URL does not parse, cookies are matched against "/" and Secure cookies are left out.
  const bool https = target && target->scheme == "https";
  std::string cookies = cookie_header(jar, target ? target->path : "/", https, now);
  if (!cookies.empty()) out.headers.emplace_back("Cookie", cookies);
  out.headers.emplace_back("Origin", std::string(own_origin));
  return out;
}

// Each Set-Cookie goes into the jar and is not passed on, so the page never sees the service's
// cookies. Every access-control-* header and the listed hop-by-hop and framing headers are
// dropped. All other headers pass with their original spelling and order.
Headers absorb_answer_headers(const Headers& service_headers, CookieJar& jar, std::int64_t now) {
  static const char* const kDropped[] = {
      "connection",         "keep-alive",          "transfer-encoding", "te",  "trailer", "upgrade",
      "proxy-authenticate", "proxy-authorization", "content-length",    "vary"};
  Headers out;
  for (const auto& [name, value] : service_headers) {
    std::string key = lower(name);
    if (key == "set-cookie") {
      store_set_cookie(jar, value, now);
      continue;
    }
    if (starts_with(key, "access-control-")) continue;
    if (std::find(std::begin(kDropped), std::end(kDropped), key) != std::end(kDropped)) continue;
    out.emplace_back(name, value);
  }
  return out;
}

}  // namespace app::proxy
