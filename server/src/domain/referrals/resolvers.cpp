/*
 * Serves the signed-in caller a referral token built from their stored e-mail address, the
 * configured secret and the current time.
 */
#include "domain/referrals/resolvers.hpp"

#include <chrono>

#include "domain/referrals/referral_token.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::referrals {

namespace {

nlohmann::json get_referral_token(const gql::ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string& me = caller_of(info);
  const std::string& secret = ctx.services->options.referral_secret;
  // This is checked before any database work, so an unconfigured service answers NOT_CONFIGURED
  // even to callers without an address.
  if (secret.empty()) throw not_configured("Referrals are not configured");
  // Always the caller's own address: the token speaks for nobody else.
  auto row = ctx.services->db.query_one("SELECT email FROM users WHERE id = ?", {me});
  // A missing user row reads as an empty address and ends in the same not_found error as a blank
  // one.
  std::string email = row ? store::text(*row, "email") : std::string();
  if (email.empty()) throw not_found("Your account has no e-mail address");
  // The time is counted in whole seconds since the Unix epoch, the unit a JWT iat claim uses.
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  return referral_token(email, secret, now);
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getReferralToken", get_referral_token);
}

}  // namespace brisklane::domain::referrals
