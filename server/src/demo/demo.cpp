#include "demo/demo.hpp"
#include "demo/demo_board.hpp"

#include "auth/crypto.hpp"
#include "domain/accounts/records.hpp"

namespace brisklane::demo {

using namespace domain::accounts;

DemoAccounts ensure_demo_data(store::Database& db, const std::string& password) {
  DemoAccounts out;
  out.first_email = "ada@demo.brisklane.local";
  out.second_email = "grace@demo.brisklane.local";
  if (db.query_one("SELECT 1 FROM teams WHERE url = ?", {std::string(kDemoTeamUrl)})) return out;
  std::string hash = auth::hash_password(password);
  db.transaction([&] {
    auto make_user = [&](const std::string& email, const std::string& first,
                         const std::string& last) {
      NewUser u;
      u.email = email;
      u.password_hash = hash;
      u.firstname = first;
      u.lastname = last;
      u.verified = true;
      std::string id = insert_user(db, u);
      db.execute("UPDATE users SET logged = 1 WHERE id = ?", {id});
      return id;
    };
    std::string ada = make_user(out.first_email, "Ada", "Lovelace");
    std::string grace = make_user(out.second_email, "Grace", "Hopper");
    std::string team = create_team(db, "Demo Team", ada);
    db.execute("UPDATE teams SET url = ? WHERE id = ?", {std::string(kDemoTeamUrl), team});
    add_team_member(db, team, grace);
    create_project(db, team, "Personal", ada, true);
    create_project(db, team, "Personal", grace, true);
    for (const char* name : {"Product Launch", "Engineering", "Marketing"}) {
      std::string project = create_project(db, team, name, ada, false);
      add_project_member(db, project, grace);
      if (std::string(name) == "Product Launch") seed_demo_board(db, project, {ada, grace});
    }
  });
  out.created = true;
  return out;
}

}  // namespace brisklane::demo
