#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

namespace brisklane::domain {

bool is_team_member(store::Database& db, const std::string& user_id, const std::string& team_id);
bool is_project_member(store::Database& db, const std::string& user_id,
                       const std::string& project_id);
// Two users share a team (so one may see the other's profile).
bool share_a_team(store::Database& db, const std::string& a, const std::string& b);
std::optional<std::string> current_team_of(store::Database& db, const std::string& user_id);
std::optional<std::string> team_of_project(store::Database& db, const std::string& project_id);

}  // namespace brisklane::domain
