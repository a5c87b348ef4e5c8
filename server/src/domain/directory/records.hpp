#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain::directory {

using json = nlohmann::ordered_json;

// The records of who's who and who belongs where (users, teams, spaces) and the rows that change
// membership, shared by the account, team, space and invitation areas.
//
// Records as the GraphQL types read them. Members starting with "_" carry the keys that the
// relation resolvers (User.team, Team.users, Project.users, ...) follow; they never reach
// the client because no selection can name them.
std::optional<json> load_user(store::Database& db, const std::string& user_id,
                              const std::string& viewer_id);
std::optional<json> load_team(store::Database& db, const std::string& team_id);
// The few members of a user and of a space that a visitor holding an invitation may see.
json basic_user_from_row(const store::Row& row);
json basic_project_from_row(const store::Row& row);
// A user's preference (id, name, active) as the User.settings list holds it.
json setting_from_row(const store::Row& row);
std::optional<json> load_project(store::Database& db, const std::string& project_id,
                                 const std::string& viewer_id);

// The viewer's spaces in a team, in list order, each carrying its members under "_users", its
// unread count and the viewer's own position so that Project.users, Project.unread and
// Project.position need no further statement; the cost does not grow with the number of spaces.
json member_projects(store::Database& db, const std::string& team_id, const std::string& viewer_id);

json team_users(store::Database& db, const std::string& team_id, bool invited,
                const std::string& viewer_id);
json project_users(store::Database& db, const std::string& project_id,
                   const std::string& viewer_id);

struct NewUser {
  std::string email;
  std::optional<std::string> password_hash;
  std::string firstname;
  std::string lastname;
  std::optional<std::string> profile_img;
  bool is_auth = true;
  bool verified = false;
  std::string login = "email";
};

std::string insert_user(store::Database& db, const NewUser& user);
// A team with `author` as its first member; the URL label is made unique from the name.
std::string create_team(store::Database& db, const std::string& name, const std::string& author_id);
void add_team_member(store::Database& db, const std::string& team_id, const std::string& user_id);
// A space with default columns; the author becomes its member.
std::string create_project(store::Database& db, const std::string& team_id, const std::string& name,
                           const std::string& author_id, bool personal);
void add_project_member(store::Database& db, const std::string& project_id,
                        const std::string& user_id);
// Every member has one personal space in each team; creates it when the user has none there.
void ensure_personal_space(store::Database& db, const std::string& team_id,
                           const std::string& user_id);
// Lower-case letters and digits joined by dashes, e.g. "Acme Inc." → "acme-inc".
std::string url_label(const std::string& name);

}  // namespace brisklane::domain::directory
