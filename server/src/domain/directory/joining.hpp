#pragma once

#include <string>

#include "store/database.hpp"

namespace brisklane::domain::directory {

// Joins a space by its id (an invitation link, or signing in or up from one): its team and
// the space itself. False, with nothing changed, for a space that does not exist or is not
// open to this user.
bool join_space(store::Database& db, const std::string& user_id, const std::string& space_id);

// A new member gets a team when they join none, and always a personal space in their team.
void set_up_new_member(store::Database& db, const std::string& user_id,
                       const std::string& firstname);

}  // namespace brisklane::domain::directory
