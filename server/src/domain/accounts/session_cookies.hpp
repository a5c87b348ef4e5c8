#pragma once

#include <string>

#include "auth/sessions.hpp"
#include "domain/context.hpp"

namespace brisklane::domain::accounts {

inline constexpr const char* kUserCookie = "user";
inline constexpr const char* kAccessCookie = "ws-access-token";
inline constexpr const char* kRefreshCookie = "refresh-token";

// Sets the page-readable `user` and `ws-access-token` cookies and the HttpOnly refresh cookie,
// and makes the rest of this request run as that user.
void start_session(RequestContext& ctx, const std::string& user_id,
                   const auth::IssuedTokens& tokens);
void clear_session_cookies(RequestContext& ctx);

}  // namespace brisklane::domain::accounts
