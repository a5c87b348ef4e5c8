#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

namespace brisklane::domain::spaces {

struct SpaceFacts {
  std::string id;
  std::string team_id;
  bool personal = false;
  std::optional<std::string> author_id;
};

std::optional<SpaceFacts> space_facts(store::Database& db, const std::string& space_id);

// Removing someone else from a space is for its creator, or the team's owner once the
// creator is gone from it; any member may add people and leave.
bool may_remove_members(store::Database& db, const std::string& user_id, const SpaceFacts& space);

}  // namespace brisklane::domain::spaces
