#include "auth/api_tokens.hpp"
#include "domain/accounts/profile.hpp"

namespace brisklane::domain::accounts {

using gql::ResolveInfo;

namespace {

json token_record(store::Database& db, const std::string& me) {
  auto row =
      db.query_one("SELECT created_at, last_used_at FROM api_tokens WHERE user_id = ?", {me});
  if (!row) return nullptr;
  return {{"__typename", "ApiToken"},
          {"createdAt", store::text(*row, "created_at")},
          {"lastUsedAt", store::is_null(*row, "last_used_at")
                             ? json(nullptr)
                             : json(store::text(*row, "last_used_at"))}};
}

// Only the person, signed in to a session, mints or drops tokens: a script holding a leaked
// token could otherwise swap it for one its owner's revocation does not reach. Requests made
// with a personal token carry no session access token.
const std::string& signed_in_person(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  if (context_of(info).access_token.empty())
    throw forbidden("Manage API tokens from the settings page");
  return me;
}

json get_api_token(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  return token_record(db_of(info), me);
}

json create_api_token(const ResolveInfo& info) {
  const std::string& me = signed_in_person(info);
  auto& db = db_of(info);
  std::string token = auth::issue_api_token(db, me);
  return {{"__typename", "ApiTokenIssued"}, {"token", token}, {"apiToken", token_record(db, me)}};
}

json revoke_api_token(const ResolveInfo& info) {
  const std::string& me = signed_in_person(info);
  return auth::revoke_api_token(db_of(info), me);
}

}  // namespace

void bind_personal_token(Binder& area) {
  area.field("Query", "getApiToken", get_api_token);
  area.field("Mutation", "createApiToken", create_api_token);
  area.field("Mutation", "revokeApiToken", revoke_api_token);
}

}  // namespace brisklane::domain::accounts
