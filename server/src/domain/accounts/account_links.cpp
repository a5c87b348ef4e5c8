/*
 * Builds the links that account mails carry, using the request's origin as the base.
 */
#include "domain/accounts/account_links.hpp"

#include "auth/sessions.hpp"
#include "input/percent_encoding.hpp"

namespace brisklane::domain::accounts {

namespace {
// Seven days, 604800 seconds.
constexpr std::int64_t kVerifyLinkSeconds = 7 * 24 * 3600;
}

std::string account_link(const RequestContext& ctx, const std::string& path,
                         const std::string& email, const std::string& token) {
  // Email and token are percent-encoded, so characters such as & or + in an address cannot split
  // the query.
  return ctx.origin + path + "?email=" + input::encode_uri_component(email) +
         "&token=" + input::encode_uri_component(token);
}

std::string verification_link(RequestContext& ctx, const std::string& user_id,
                              const std::string& email) {
  // Stores a "verify" token for the user before the link is built.
  std::string token =
      auth::create_account_token(ctx.services->db, user_id, "verify", kVerifyLinkSeconds);
  return account_link(ctx, "/signup/verify", email, token);
}

}  // namespace brisklane::domain::accounts
