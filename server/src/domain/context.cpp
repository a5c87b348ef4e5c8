/*
 * Returns the caller's id, or throws unauthenticated with the recorded auth error, or the
 * no-access-token text when none was recorded.
 */
#include "domain/context.hpp"

#include "domain/resolver_kit.hpp"

namespace brisklane::domain {

const std::string& require_user(const RequestContext& ctx) {
  if (!ctx.user_id) {
    std::string message = ctx.auth_error.empty() ? auth::kNoAccessToken : ctx.auth_error;
    throw unauthenticated(message);
  }
  return *ctx.user_id;
}

}  // namespace brisklane::domain
