#pragma once

#include <string>
#include <vector>

#include "config/options.hpp"
#include "domain/session_change.hpp"

namespace brisklane::app {

inline constexpr const char* kUserCookie = "user";
inline constexpr const char* kAccessCookie = "ws-access-token";
inline constexpr const char* kRefreshCookie = "refresh-token";
inline constexpr const char* kGuestCookie = "brisklane-guest";

// The Set-Cookie values that carry session changes to the browser: the page-readable `user`
// and `ws-access-token` cookies and the HttpOnly refresh cookie, set or cleared, in order.
std::vector<std::string> session_cookies(const std::vector<domain::SessionChange>& changes,
                                         const config::Options& options);

// The HttpOnly cookie that carries a visitor's guest pass (their join requests).
std::string guest_cookie(const std::string& pass, const config::Options& options);

}  // namespace brisklane::app
