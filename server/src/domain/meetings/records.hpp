#pragma once

#include <optional>
#include <string>

#include "domain/reads/arguments.hpp"

namespace brisklane::domain::meetings {

using reads::json;

// A room is open to its listed users (members and the invited) and to the members of the
// space it belongs to.
bool may_see_meetingroom(store::Database& db, const std::string& user_id,
                         const std::string& meetingroom_id);

// Rooms of the team that the user may see, most recently active first.
json visible_meetingrooms(store::Database& db, const std::string& user_id,
                          const std::string& team_id);
std::optional<json> load_meetingroom(store::Database& db, const std::string& id,
                                     const std::string& viewer);

// Calls not yet finished in chats the user may see, newest first.
json live_videocalls(store::Database& db, const std::string& user_id, const std::string& team_id);

}  // namespace brisklane::domain::meetings
