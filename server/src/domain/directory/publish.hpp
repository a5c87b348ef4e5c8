#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::directory {

// Each sends the record as it now stands, once per team (or space) whose members may see it.
void publish_user(const Services& services, const std::string& user_id);
void publish_team(const Services& services, const std::string& team_id);
void publish_project(const Services& services, const std::string& project_id);
// The space to one of its members only, for a change that is theirs alone (where the space
// sits in their own sidebar); their other sessions follow it.
void publish_project_to_member(const Services& services, const std::string& project_id,
                               const std::string& user_id);

}  // namespace brisklane::domain::directory
