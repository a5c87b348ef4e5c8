#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

// Who belongs where, and who may see which record: the checks every area shares.
namespace brisklane::domain {

bool is_team_member(store::Database& db, const std::string& user_id, const std::string& team_id);
bool is_project_member(store::Database& db, const std::string& user_id,
                       const std::string& project_id);
// Two users share a team (so one may see the other's profile).
bool share_a_team(store::Database& db, const std::string& a, const std::string& b);
std::optional<std::string> current_team_of(store::Database& db, const std::string& user_id);
std::optional<std::string> team_of_project(store::Database& db, const std::string& project_id);
bool is_team_owner(store::Database& db, const std::string& user_id, const std::string& team_id);
// A member, or someone invited who has not registered yet.
bool is_team_user(store::Database& db, const std::string& user_id, const std::string& team_id);

// The space a task or a board column belongs to, if it exists.
std::optional<std::string> project_of_task(store::Database& db, const std::string& task_id);
std::optional<std::string> project_of_state(store::Database& db, const std::string& state_id);
// A task is open to the members of its space.
bool may_see_task(store::Database& db, const std::string& user_id, const std::string& task_id);
bool is_privat_member(store::Database& db, const std::string& user_id,
                      const std::string& privat_id);
// A room is open to its listed users (members and the invited) and to the members of the
// space it belongs to.
bool may_see_meetingroom(store::Database& db, const std::string& user_id,
                         const std::string& meetingroom_id);
// A folder is open to the members of its space (or its task's space); a folder of neither
// belongs to its author alone.
bool may_see_folder(store::Database& db, const std::string& user_id, const std::string& folder_id);

}  // namespace brisklane::domain
