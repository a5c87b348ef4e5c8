#include "app/session_cookies.hpp"

#include <nlohmann/json.hpp>

#include "http/cookies.hpp"

namespace brisklane::app {

namespace {

http::CookieAttributes attributes(bool secure, long max_age, bool http_only) {
  http::CookieAttributes a;
  a.http_only = http_only;
  a.secure = secure;
  a.max_age_seconds = max_age;
  a.same_site = "Lax";
  return a;
}

void add_cookies(const domain::SessionChange& change, bool secure, std::vector<std::string>& out) {
  if (change.kind == domain::SessionChange::Kind::Clear) {
    out.push_back(http::set_cookie_header(kUserCookie, "", attributes(secure, 0, false)));
    out.push_back(http::set_cookie_header(kAccessCookie, "", attributes(secure, 0, false)));
    out.push_back(http::set_cookie_header(kRefreshCookie, "", attributes(secure, 0, true)));
    return;
  }
  nlohmann::ordered_json summary = {
      {"id", change.user_id}, {"email", change.email}, {"teamId", change.team_id}};
  // The page keeps both readable cookies for as long as the session can be renewed; the
  // access token inside expires much sooner and the service answers "Token expired or
  // invalid" until the client refreshes.
  long lifetime = static_cast<long>(change.seconds_left);
  out.push_back(http::set_cookie_header(kUserCookie, http::uri_encode_component(summary.dump()),
                                        attributes(secure, lifetime, false)));
  out.push_back(http::set_cookie_header(kAccessCookie, change.access_token,
                                        attributes(secure, lifetime, false)));
  out.push_back(http::set_cookie_header(kRefreshCookie, change.refresh_token,
                                        attributes(secure, lifetime, true)));
}

}  // namespace

std::vector<std::string> session_cookies(const std::vector<domain::SessionChange>& changes,
                                         const config::Options& options) {
  // Cookies marked Secure only where the page itself is served over HTTPS.
  const bool secure = options.public_origin.rfind("https://", 0) == 0;
  std::vector<std::string> out;
  for (const auto& change : changes) add_cookies(change, secure, out);
  return out;
}

std::string guest_cookie(const std::string& pass, const config::Options& options) {
  const bool secure = options.public_origin.rfind("https://", 0) == 0;
  // A day covers a waiting room and the call after it; only the service reads it.
  return http::set_cookie_header(kGuestCookie, pass, attributes(secure, 24L * 3600, true));
}

}  // namespace brisklane::app
