#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::auth {

// Texts the client recognises (it matches on them).
inline constexpr const char* kNoAccessToken = "No access token";
inline constexpr const char* kTokenExpired = "Token expired or invalid";
inline constexpr const char* kInvalidRefreshToken = "Invalid refresh token";

struct SessionLifetimes {
  std::int64_t access_seconds = 15 * 60;
  std::int64_t refresh_seconds = 30 * 24 * 3600;
};

struct IssuedTokens {
  std::string user_id;
  std::string access_token;
  std::string refresh_token;
  std::int64_t refresh_expires_at = 0;  // Unix seconds
};

// The session a live access token belongs to.
struct AccessGrant {
  std::string session_id;
  std::string user_id;
};

// Receives the ids of sessions that have just ended (signed out, closed by a new password,
// expired at refresh), so that what still acts for them (live sockets) stops too.
using SessionsEnded = std::function<void(const std::vector<std::string>& session_ids)>;

// Sessions: one long-lived refresh token (rotated at each use) and short-lived access tokens.
class Sessions {
 public:
  Sessions(store::Database& db, SessionLifetimes lifetimes) : db_(db), lifetimes_(lifetimes) {}

  IssuedTokens open(const std::string& user_id);
  // The user of a live access token.
  std::optional<std::string> user_for_access(const std::string& access_token);
  // The session and user of a live access token.
  std::optional<AccessGrant> grant_for_access(const std::string& access_token);
  // Swaps a live refresh token for a new pair; the old refresh token stops working.
  std::optional<IssuedTokens> refresh(const std::string& refresh_token);
  // Ends the session a refresh or access token belongs to.
  void close(const std::string& refresh_token, const std::string& access_token);
  void close_all_for_user(const std::string& user_id);

  // Every way a session ends above tells `listener` (one listener; a new one replaces it).
  void on_ended(SessionsEnded listener) { on_ended_ = std::move(listener); }

  const SessionLifetimes& lifetimes() const { return lifetimes_; }

 private:
  std::string issue_access(const std::string& session_id, const std::string& user_id);
  void end(const std::vector<std::string>& session_ids);
  store::Database& db_;
  SessionLifetimes lifetimes_;
  SessionsEnded on_ended_;
};

// One-use account links (e-mail verification, password reset).
std::string create_account_token(store::Database& db, const std::string& user_id,
                                 const std::string& purpose, std::int64_t lifetime_seconds);

enum class AccountTokenCheck { valid, used, invalid };
// Checks the token for that user and purpose and, when valid, marks it used.
AccountTokenCheck consume_account_token(store::Database& db, const std::string& user_id,
                                        const std::string& purpose, const std::string& token);

}  // namespace brisklane::auth
