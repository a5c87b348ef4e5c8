#pragma once

#include <string>

#include "auth/sessions.hpp"
#include "domain/context.hpp"

namespace brisklane::domain::accounts {

// Records that the request opened a session for `user_id` (the transport hands its tokens to
// the client) and makes the rest of this request run as that user.
void start_session(RequestContext& ctx, const std::string& user_id,
                   const auth::IssuedTokens& tokens);
// Records that the request ended its session; the rest of it runs as a visitor.
void end_session(RequestContext& ctx);

}  // namespace brisklane::domain::accounts
