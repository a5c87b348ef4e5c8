/*
 * Keeps sign-in sessions in the database. A session row holds a digest of its refresh token and
 * its expiry, and access-token rows point to their session with their own shorter expiry. Only
 * digests are stored: raw tokens go to the caller once and are later matched by digest. open and
 * refresh each run in one transaction, so a session row and its access token appear together.
 * Every path that removes sessions reports their ids through end to the single listener. One-use
 * account tokens live in a separate table.
 */
#include "auth/sessions.hpp"

#include "auth/crypto.hpp"

namespace brisklane::auth {

using store::epoch_seconds_now;

// Runs inside the transaction of open or refresh. It also prunes this session's access tokens that
// are already past expiry, so the table does not grow with each refresh; tokens still live stay
// valid alongside the new one.
std::string Sessions::issue_access(const std::string& session_id, const std::string& user_id) {
  std::string token = random_token();
  db_.execute(
      "INSERT INTO access_tokens (token_hash, session_id, user_id, expires_at) VALUES (?, ?, ?, ?)",
      {token_digest(token), session_id, user_id, epoch_seconds_now() + lifetimes_.access_seconds});
  // Expired access tokens of this session are of no further use.
  db_.execute("DELETE FROM access_tokens WHERE session_id = ? AND expires_at < ?",
              {session_id, epoch_seconds_now()});
  return token;
}

// With the default 30-day lifetime, a session opened at t=1,000,000 expires at 3,592,000 unless
// refresh moves it.
IssuedTokens Sessions::open(const std::string& user_id) {
  IssuedTokens out;
  db_.transaction([&] {
    std::string session_id = store::new_id();
    out.user_id = user_id;
    out.refresh_token = random_token();
    out.refresh_expires_at = epoch_seconds_now() + lifetimes_.refresh_seconds;
    db_.execute(
        "INSERT INTO sessions (id, user_id, refresh_hash, expires_at, created_at) VALUES (?, ?, ?, "
        "?, ?)",
        {session_id, user_id, token_digest(out.refresh_token), out.refresh_expires_at,
         store::iso_now()});
    out.access_token = issue_access(session_id, user_id);
  });
  return out;
}

std::optional<std::string> Sessions::user_for_access(const std::string& access_token) {
  auto grant = grant_for_access(access_token);
  if (!grant) return std::nullopt;
  return grant->user_id;
}

// Both the access token's expiry and its session's must lie ahead. A deleted session makes the
// JOIN find nothing, so closing a session cuts off its access tokens at once.
std::optional<AccessGrant> Sessions::grant_for_access(const std::string& access_token) {
  if (access_token.empty()) return std::nullopt;
  auto row = db_.query_one(
      "SELECT a.session_id, a.user_id FROM access_tokens a JOIN sessions s ON s.id = "
      "a.session_id WHERE a.token_hash = ? AND a.expires_at > ? AND s.expires_at > ?",
      {token_digest(access_token), epoch_seconds_now(), epoch_seconds_now()});
  if (!row) return std::nullopt;
  return AccessGrant{store::text(*row, "session_id"), store::text(*row, "user_id")};
}

// Rotation replaces the digest in the session row, so the old token matches no row and a second
// use returns nothing. Each use also pushes the expiry a full refresh lifetime past now.
std::optional<IssuedTokens> Sessions::refresh(const std::string& refresh_token) {
  if (refresh_token.empty()) return std::nullopt;
  std::optional<IssuedTokens> out;
  db_.transaction([&] {
    auto row = db_.query_one("SELECT id, user_id, expires_at FROM sessions WHERE refresh_hash = ?",
                             {token_digest(refresh_token)});
    if (!row) return;
    std::string session_id = store::text(*row, "id");
    // An expired session is deleted when its refresh token is presented, and the listener is told
    // as it would be for a sign-out.
    if (store::integer(*row, "expires_at") <= epoch_seconds_now()) {
      db_.execute("DELETE FROM sessions WHERE id = ?", {session_id});
      end({session_id});
      return;
    }
    IssuedTokens issued;
    issued.user_id = store::text(*row, "user_id");
    issued.refresh_token = random_token();
    issued.refresh_expires_at = epoch_seconds_now() + lifetimes_.refresh_seconds;
    db_.execute("UPDATE sessions SET refresh_hash = ?, expires_at = ? WHERE id = ?",
                {token_digest(issued.refresh_token), issued.refresh_expires_at, session_id});
    issued.access_token = issue_access(session_id, issued.user_id);
    // out is set only here, so every early return above leaves it empty and refresh yields
    // nullopt.
    out = issued;
  });
  return out;
}

// Either token may be empty. When both name the same session, its id is listed twice: the second
// delete matches nothing and the listener receives that id twice.
void Sessions::close(const std::string& refresh_token, const std::string& access_token) {
  std::vector<std::string> ended;
  if (!refresh_token.empty())
    if (auto row = db_.query_one("SELECT id FROM sessions WHERE refresh_hash = ?",
                                 {token_digest(refresh_token)}))
      ended.push_back(store::text(*row, "id"));
  // An expired access token still names its session: signing out with it ends that session.
  if (!access_token.empty())
    if (auto row = db_.query_one("SELECT session_id FROM access_tokens WHERE token_hash = ?",
                                 {token_digest(access_token)}))
      ended.push_back(store::text(*row, "session_id"));
  for (const auto& id : ended) db_.execute("DELETE FROM sessions WHERE id = ?", {id});
  end(ended);
}

// Ids are read before the delete so the listener can be told which sessions ended.
void Sessions::close_all_for_user(const std::string& user_id) {
  std::vector<std::string> ended;
  for (const auto& row : db_.query("SELECT id FROM sessions WHERE user_id = ?", {user_id}))
    ended.push_back(store::text(row, "id"));
  db_.execute("DELETE FROM sessions WHERE user_id = ?", {user_id});
  end(ended);
}

void Sessions::end(const std::vector<std::string>& session_ids) {
  if (!session_ids.empty() && on_ended_) on_ended_(session_ids);
}

// consume matches digest, user and purpose together, so a token made for one purpose is invalid
// for any other.
std::string create_account_token(store::Database& db, const std::string& user_id,
                                 const std::string& purpose, std::int64_t lifetime_seconds) {
  std::string token = random_token();
  db.execute(
      "INSERT INTO account_tokens (token_hash, user_id, purpose, expires_at) VALUES (?, ?, ?, ?)",
      {token_digest(token), user_id, purpose, epoch_seconds_now() + lifetime_seconds});
  return token;
}

AccountTokenCheck consume_account_token(store::Database& db, const std::string& user_id,
                                        const std::string& purpose, const std::string& token) {
  if (token.empty()) return AccountTokenCheck::invalid;
  auto row = db.query_one(
      "SELECT expires_at, used_at FROM account_tokens WHERE token_hash = ? AND user_id = ? AND "
      "purpose = ?",
      {token_digest(token), user_id, purpose});
  if (!row) return AccountTokenCheck::invalid;
  // The checks run in order: an unknown token is invalid, then a used token reports used even if
  // it has also expired, then an expired one is invalid. Only a valid token is marked, so each
  // token succeeds at most once.
  if (!store::is_null(*row, "used_at")) return AccountTokenCheck::used;
  if (store::integer(*row, "expires_at") <= epoch_seconds_now()) return AccountTokenCheck::invalid;
  db.execute("UPDATE account_tokens SET used_at = ? WHERE token_hash = ?",
             {store::iso_now(), token_digest(token)});
  return AccountTokenCheck::valid;
}

}  // namespace brisklane::auth
