#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::accounts {

// Each sends the record as it now stands, once per team (or space) whose members may see it.
void publish_user(const Services& services, const std::string& user_id);
void publish_team(const Services& services, const std::string& team_id);
void publish_project(const Services& services, const std::string& project_id);

}  // namespace brisklane::domain::accounts
