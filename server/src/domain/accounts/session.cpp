/*
 * Keeps the request's idea of who is signed in in step with the session service. start_session
 * queues an Open SessionChange carrying the user's email, current team and both tokens, then
 * switches the context to that user. end_session queues a default change and turns the context
 * into a visitor.
 */
#include "domain/accounts/session.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::accounts {

void start_session(RequestContext& ctx, const std::string& user_id,
                   const auth::IssuedTokens& tokens) {
  auto& db = ctx.services->db;
  auto row = db.query_one("SELECT email FROM users WHERE id = ?", {user_id});
  SessionChange opened;
  opened.kind = SessionChange::Kind::Open;
  opened.user_id = user_id;
  opened.email = row ? store::text(*row, "email") : "";
  opened.team_id = current_team_of(db, user_id).value_or("");
  opened.access_token = tokens.access_token;
  opened.refresh_token = tokens.refresh_token;
  // Counts down to the refresh token's expiry, not the access token's.
  opened.seconds_left = tokens.refresh_expires_at - store::epoch_seconds_now();
  ctx.session_changes.push_back(std::move(opened));
  ctx.user_id = user_id;
  ctx.auth_error.clear();
  ctx.access_token = tokens.access_token;
  ctx.refresh_token = tokens.refresh_token;
}

void end_session(RequestContext& ctx) {
  ctx.session_changes.push_back(SessionChange{});
  ctx.user_id.reset();
  ctx.auth_error = auth::kNoAccessToken;
  ctx.access_token.clear();
  ctx.refresh_token.clear();
}

}  // namespace brisklane::domain::accounts
