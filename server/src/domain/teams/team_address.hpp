#pragma once

#include <string_view>

namespace brisklane::domain::teams {

// A team is served at <url>.<web host>, so its url must be one valid host label: 1-63
// lower-case letters, digits and hyphens, neither starting nor ending with a hyphen.
bool is_valid_team_url(std::string_view url);

}  // namespace brisklane::domain::teams
