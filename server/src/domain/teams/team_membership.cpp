#include "domain/teams/team_membership.hpp"

#include <vector>

#include "domain/directory/publish.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::teams {

int active_team_count(store::Database& db, const std::string& user_id) {
  auto row = db.query_one(
      "SELECT COUNT(*) AS n FROM team_members WHERE user_id = ? AND invited = 0", {user_id});
  return row ? static_cast<int>(store::integer(*row, "n")) : 0;
}

void remove_from_team(const Services& s, const std::string& team_id, const std::string& user_id) {
  auto& db = s.db;
  std::vector<std::string> spaces;
  for (const auto& r :
       db.query("SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id WHERE "
                "p.team_id = ? AND m.user_id = ? AND p.is_personal = 0",
                {team_id, user_id}))
    spaces.push_back(store::text(r, "id"));

  // The audience of an event is decided when it is published and its selection is read
  // after this change, so publishing first reaches the leaving member with lists that no
  // longer hold them.
  directory::publish_team(s, team_id);
  for (const auto& space : spaces) directory::publish_project(s, space);

  db.transaction([&] {
    bool was_owner = is_team_owner(db, user_id, team_id);
    for (const auto& space : spaces)
      db.execute("DELETE FROM project_members WHERE project_id = ? AND user_id = ?",
                 {space, user_id});
    db.execute("DELETE FROM team_members WHERE team_id = ? AND user_id = ?", {team_id, user_id});
    db.execute(
        "DELETE FROM pending_project_members WHERE user_id = ? AND project_id IN (SELECT id FROM "
        "projects WHERE team_id = ?)",
        {user_id, team_id});
    if (was_owner) {
      auto heir = db.query_one(
          "SELECT user_id FROM team_members WHERE team_id = ? AND invited = 0 ORDER BY "
          "created_at, rowid LIMIT 1",
          {team_id});
      if (heir) {
        db.execute("UPDATE team_members SET role = 'owner' WHERE team_id = ? AND user_id = ?",
                   {team_id, store::text(*heir, "user_id")});
        db.execute("UPDATE teams SET author_id = ?, updated_at = ? WHERE id = ?",
                   {store::text(*heir, "user_id"), store::iso_now(), team_id});
      }
    }
    auto next = current_team_of(db, user_id);
    db.execute("UPDATE users SET current_team_id = ? WHERE id = ?",
               {store::nullable(next), user_id});
  });
  // Their sessions go on (they may belong to other teams), but what their sockets were
  // allowed to follow was decided with the old membership: they reconnect and are asked again,
  // and the client refetches what it shows.
  s.sockets.close_user(user_id);
}

}  // namespace brisklane::domain::teams
