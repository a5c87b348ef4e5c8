/*
 * Stores personal API tokens as digests, one row per user, and resolves a presented token back to
 * its user by digest.
 */
#include "auth/api_tokens.hpp"

#include "auth/crypto.hpp"

namespace brisklane::auth {

bool is_api_token(const std::string& bearer) {
  return bearer.rfind(kApiTokenPrefix, 0) == 0;
}

std::string issue_api_token(store::Database& db, const std::string& user_id) {
  std::string token = kApiTokenPrefix + random_token();
  // Deleting first keeps one token per user; the delete and the insert run inside db.transaction.
  db.transaction([&] {
    db.execute("DELETE FROM api_tokens WHERE user_id = ?", {user_id});
    db.execute("INSERT INTO api_tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)",
               {token_digest(token), user_id, store::iso_now()});
  });
  return token;
}

std::optional<std::string> user_for_api_token(store::Database& db, const std::string& token) {
  // Bearers without the prefix are turned away before any hashing or query.
  if (!is_api_token(token)) return std::nullopt;
  std::string digest = token_digest(token);
  auto row = db.query_one("SELECT user_id FROM api_tokens WHERE token_hash = ?", {digest});
  if (!row) return std::nullopt;
  db.execute("UPDATE api_tokens SET last_used_at = ? WHERE token_hash = ?",
             {store::iso_now(), digest});
  return store::text(*row, "user_id");
}

bool revoke_api_token(store::Database& db, const std::string& user_id) {
  // Checked before the delete, since the delete itself reports nothing here.
  bool had = db.query_one("SELECT 1 FROM api_tokens WHERE user_id = ?", {user_id}).has_value();
  db.execute("DELETE FROM api_tokens WHERE user_id = ?", {user_id});
  return had;
}

}  // namespace brisklane::auth
