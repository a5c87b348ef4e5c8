#include "domain/accounts/profile.hpp"
#include "domain/accounts/session.hpp"
#include "domain/directory/publish.hpp"

namespace brisklane::domain::accounts {

using gql::ResolveInfo;

namespace {

// Removes the caller's account: their record, preferences, sessions, tokens, memberships,
// personal spaces and AI conversations go; what they made in shared spaces stays with the team
// (its author becomes empty). A team nobody else belongs to goes with them, as nobody could
// reach it any more. Every session of the account ends, so other devices are signed out too.
json remove_account(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string& me = caller_of(info);
  std::string user_id = me;  // `me` lives in the context, which end_session clears
  auto& db = ctx.services->db;
  std::vector<std::string> remaining_teams;
  db.transaction([&] {
    db.execute(
        "DELETE FROM projects WHERE is_personal = 1 AND id IN (SELECT project_id FROM "
        "project_members WHERE user_id = ?)",
        {user_id});
    for (const auto& row :
         db.query("SELECT team_id FROM team_members WHERE user_id = ?", {user_id})) {
      std::string team = store::text(row, "team_id");
      bool others = db.query_one(
                          "SELECT 1 FROM team_members WHERE team_id = ? AND user_id <> ? AND "
                          "invited = 0",
                          {team, user_id})
                        .has_value();
      if (others)
        remaining_teams.push_back(team);
      else
        db.execute("DELETE FROM teams WHERE id = ?", {team});
    }
    // Sessions end before the row goes so that the live sockets are told which ones closed.
    ctx.services->sessions.close_all_for_user(user_id);
    db.execute("DELETE FROM users WHERE id = ?", {user_id});
  });
  end_session(ctx);
  for (const auto& team : remaining_teams) directory::publish_team(*ctx.services, team);
  return true;
}

}  // namespace

void bind_account_removal(Binder& area) {
  area.field("Mutation", "removeAccount", remove_account);
}

}  // namespace brisklane::domain::accounts
