#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

// Rooms of the team that the user may see, most recently active first.
json visible_meetingrooms(store::Database& db, const std::string& user_id,
                          const std::string& team_id);
std::optional<json> load_meetingroom(store::Database& db, const std::string& id,
                                     const std::string& viewer);

json videocall_from_row(const store::Row& row);
// Any call by id, finished or not; callers check who may see it.
std::optional<json> load_videocall(store::Database& db, const std::string& id,
                                   const std::string& viewer);

// Calls not yet finished in chats the user may see, newest first.
json live_videocalls(store::Database& db, const std::string& user_id, const std::string& team_id);

}  // namespace brisklane::domain::meetings
