#include "domain/referrals/resolvers.hpp"

#include <chrono>

#include "domain/context.hpp"
#include "domain/referrals/referral_token.hpp"

namespace brisklane::domain::referrals {

namespace {

nlohmann::json get_referral_token(const gql::ResolveInfo& info) {
  auto& ctx = info.context<RequestContext>();
  const std::string& me = require_user(ctx);
  const std::string& secret = ctx.services->options.referral_secret;
  if (secret.empty())
    throw gql::FieldError("Referrals are not configured", {{"code", "NOT_CONFIGURED"}});
  // Always the caller's own address: the token speaks for nobody else.
  auto row = ctx.services->db.query_one("SELECT email FROM users WHERE id = ?", {me});
  std::string email = row ? store::text(*row, "email") : std::string();
  if (email.empty())
    throw gql::FieldError("Your account has no e-mail address", {{"code", "NOT_FOUND"}});
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  return referral_token(email, secret, now);
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getReferralToken", get_referral_token);
}

}  // namespace brisklane::domain::referrals
