/*
 * Carries a session through cookies. start_session adds three Set-Cookie headers to the context: a
 * URI-encoded JSON summary of the user, the access token, and the refresh token, the last one
 * HttpOnly. All three are SameSite=Lax and marked Secure when the context asks for it.
 * clear_session_cookies sends the same three cookies empty with max-age 0. Both then update the
 * context's user, auth error and tokens.
 */
#include "domain/accounts/session_cookies.hpp"

#include <nlohmann/json.hpp>

#include "domain/membership.hpp"
#include "http/cookies.hpp"

namespace brisklane::domain::accounts {

namespace {
// A max_age of 0 is how clear_session_cookies expires the cookies at once.
http::CookieAttributes attributes(const RequestContext& ctx, long max_age, bool http_only) {
  http::CookieAttributes a;
  a.http_only = http_only;
  a.secure = ctx.secure_cookies;
  a.max_age_seconds = max_age;
  a.same_site = "Lax";
  return a;
}
}  // namespace

void start_session(RequestContext& ctx, const std::string& user_id,
                   const auth::IssuedTokens& tokens) {
  auto& db = ctx.services->db;
  auto row = db.query_one("SELECT email FROM users WHERE id = ?", {user_id});
  // ordered_json keeps the keys in the order id, email, teamId. The email is empty when there is
  // no row, and teamId is empty when there is no current team.
  nlohmann::ordered_json summary = {{"id", user_id},
                                    {"email", row ? store::text(*row, "email") : ""},
                                    {"teamId", current_team_of(db, user_id).value_or("")}};
  // The page keeps both readable cookies for as long as the session can be renewed; the
  // access token inside expires much sooner and the service answers "Token expired or
  // invalid" until the client refreshes.
  long lifetime = static_cast<long>(tokens.refresh_expires_at - store::epoch_seconds_now());
  ctx.set_cookies.push_back(http::set_cookie_header(
      kUserCookie, http::uri_encode_component(summary.dump()), attributes(ctx, lifetime, false)));
  ctx.set_cookies.push_back(http::set_cookie_header(kAccessCookie, tokens.access_token,
                                                    attributes(ctx, lifetime, false)));
  ctx.set_cookies.push_back(http::set_cookie_header(kRefreshCookie, tokens.refresh_token,
                                                    attributes(ctx, lifetime, true)));
  ctx.user_id = user_id;
  ctx.auth_error.clear();
  ctx.access_token = tokens.access_token;
  ctx.refresh_token = tokens.refresh_token;
}

void clear_session_cookies(RequestContext& ctx) {
  ctx.set_cookies.push_back(http::set_cookie_header(kUserCookie, "", attributes(ctx, 0, false)));
  ctx.set_cookies.push_back(http::set_cookie_header(kAccessCookie, "", attributes(ctx, 0, false)));
  ctx.set_cookies.push_back(http::set_cookie_header(kRefreshCookie, "", attributes(ctx, 0, true)));
  ctx.user_id.reset();
  ctx.auth_error = auth::kNoAccessToken;
  ctx.access_token.clear();
  ctx.refresh_token.clear();
}

}  // namespace brisklane::domain::accounts
