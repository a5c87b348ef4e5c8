#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

namespace brisklane::auth {

// Personal API tokens: one per user, for scripts that call the GraphQL endpoint with
// "Authorization: Bearer <token>". Only a digest is stored; the token itself is shown once.

// Every personal token starts with this, so that a bearer value is looked up in one table only.
inline constexpr const char* kApiTokenPrefix = "blk_";

bool is_api_token(const std::string& bearer);

// Issues a new token for the user, replacing (and so revoking) the one they had.
std::string issue_api_token(store::Database& db, const std::string& user_id);

// The owner of a live personal token, or nothing; marks the token as used.
std::optional<std::string> user_for_api_token(store::Database& db, const std::string& token);

// Removes the user's token; false when they had none.
bool revoke_api_token(store::Database& db, const std::string& user_id);

}  // namespace brisklane::auth
