/*
 * Accepts only 1 to 63 characters of a-z, 0-9 and inner hyphens: "my-team" passes, "Team" and "x-"
 * fail.
 */
#include "domain/teams/team_address.hpp"

namespace brisklane::domain::teams {

bool is_valid_team_url(std::string_view url) {
  if (url.empty() || url.size() > 63) return false;
  if (url.front() == '-' || url.back() == '-') return false;
  for (char c : url) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace brisklane::domain::teams
