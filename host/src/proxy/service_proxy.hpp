// How pages of the embedded client reach the platform service: the host answers the service's
// paths on its own scheme by forwarding them, keeping the session cookies itself. The shaping of
// requests and answers lives here; the transfer is in forward.hpp, the scheme glue in the
// platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "proxy/cookie_jar.hpp"

namespace app::proxy {

using Headers = std::vector<std::pair<std::string, std::string>>;

// Where the page reads its cookies (document.cookie), and the header that marks the read as the
// host's own script: a tag or a form from another site cannot add it.
inline constexpr const char* kCookiePath = "/__host/cookies";
inline constexpr const char* kCookieReadHeader = "X-Brisklane-Session";

// The service's paths: GraphQL posts to "/" and "/graphql", everything under "/api/" and the
// uploaded files under "/files/". Everything else is a file of the asset table.
bool is_service_request(std::string_view method, std::string_view path);

// Pages of the host's own origin may use the service through the host; a request that names
// another origin (a site loaded into a window) may not. Requests without an Origin are the
// page's own (same-origin reads and navigations).
bool from_own_origin(const Headers& page_headers, std::string_view own_origin);

struct ServiceRequest {
  std::string method;
  std::string url;
  Headers headers;
  std::string body;
};

// The request to send on: the page's path and query under the service's address, the headers a
// browser would pass, the jar's cookies and the host's own origin (which the service knows).
ServiceRequest to_service(std::string_view method, std::string_view path_and_query,
                          const Headers& page_headers, const std::string& service_url,
                          const CookieJar& jar, std::string_view own_origin, std::int64_t now);

// Files the answer's Set-Cookie headers into the jar and returns the headers the page may see
// (no cookies, no hop-by-hop or framing headers, no cross-origin grants).
Headers absorb_answer_headers(const Headers& service_headers, CookieJar& jar, std::int64_t now);

}  // namespace app::proxy
