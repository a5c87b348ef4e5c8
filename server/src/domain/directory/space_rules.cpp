#include "domain/directory/space_rules.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::directory {

std::optional<SpaceFacts> space_facts(store::Database& db, const std::string& space_id) {
  auto row = db.query_one("SELECT id, team_id, is_personal, author_id FROM projects WHERE id = ?",
                          {space_id});
  if (!row) return std::nullopt;
  return SpaceFacts{store::text(*row, "id"), store::text(*row, "team_id"),
                    store::boolean(*row, "is_personal"), store::optional_text(*row, "author_id")};
}

bool may_remove_members(store::Database& db, const std::string& user_id, const SpaceFacts& space) {
  if (space.author_id && *space.author_id == user_id) return true;
  bool author_present = space.author_id && is_project_member(db, *space.author_id, space.id);
  return !author_present && is_team_owner(db, user_id, space.team_id);
}

bool may_join(store::Database& db, const std::string& user_id, const SpaceFacts& space) {
  if (is_project_member(db, user_id, space.id)) return true;
  if (space.personal) return false;
  // An invitee still waiting in the team has not shown the address is theirs: their account
  // is completed first, which makes them a member.
  return is_team_member(db, user_id, space.team_id);
}

}  // namespace brisklane::domain::directory
