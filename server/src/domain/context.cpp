#include "domain/context.hpp"

#include "graphql/engine.hpp"

namespace brisklane::domain {

const std::string& require_user(const RequestContext& ctx) {
  if (!ctx.user_id) {
    std::string message = ctx.auth_error.empty() ? auth::kNoAccessToken : ctx.auth_error;
    throw gql::FieldError(message, {{"code", "UNAUTHENTICATED"}});
  }
  return *ctx.user_id;
}

}  // namespace brisklane::domain
