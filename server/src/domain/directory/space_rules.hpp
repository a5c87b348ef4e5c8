#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

namespace brisklane::domain::directory {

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

// Whether `user_id` may enter the space by its id (an invite link, or signing in or up from
// one). Inviting someone to a space makes them a member straight away, so membership is the
// space invitation; belonging to the team (a registered invitee joins it at once) opens the
// team's shared spaces. Knowing the id alone admits nobody, and a personal space only its
// owner.
bool may_join(store::Database& db, const std::string& user_id, const SpaceFacts& space);

}  // namespace brisklane::domain::directory
