/*
 * Adds users to teams and spaces, and gives a new member a team and a personal space when they
 * have none.
 */
#include "domain/directory/joining.hpp"

#include "domain/directory/records.hpp"
#include "domain/directory/space_rules.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::directory {

bool join_space(store::Database& db, const std::string& user_id, const std::string& space_id) {
  auto space = space_facts(db, space_id);
  if (!space || !may_join(db, user_id, *space)) return false;
  add_team_member(db, space->team_id, user_id);
  add_project_member(db, space->id, user_id);
  // add_team_member sets a current team only when none is set, so the switch to the joined team
  // has to be made here.
  db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {space->team_id, user_id});
  ensure_personal_space(db, space->team_id, user_id);
  return true;
}

void set_up_new_member(store::Database& db, const std::string& user_id,
                       const std::string& firstname) {
  auto team = current_team_of(db, user_id);
  if (!team) {
    // A firstname of Ana gives "Ana's team"; an empty firstname gives "My team".
    std::string name = (firstname.empty() ? std::string("My") : firstname + "'s") + " team";
    team = create_team(db, name, user_id);
    db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {*team, user_id});
  }
  ensure_personal_space(db, *team, user_id);
}

}  // namespace brisklane::domain::directory
