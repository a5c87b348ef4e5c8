#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::teams {

int active_team_count(store::Database& db, const std::string& user_id);

// Takes a user out of a team and out of the team's shared spaces (their personal space there
// stays theirs). Members who lose access receive the team and space events that show them
// gone; the others see the new member lists. When the owner goes, the longest-standing
// member takes over; the user's current team moves to another of their teams. The user's live
// sockets close, so that none goes on following the team.
void remove_from_team(const Services& services, const std::string& team_id,
                      const std::string& user_id);

}  // namespace brisklane::domain::teams
