/*
 * Sets up the demo team once and tells the operator how to sign in to it. ensure_demo_data looks
 * for a team whose url is kDemoTeamUrl and, if there is none, creates two verified users, the
 * team, a personal space for each user and three shared spaces in one db.transaction, seeding a
 * board in one of them. prepare_demo chooses the password (the given one or a made-up one), calls
 * ensure_demo_data, and rewrites both users' hashes when the team was already there. banner then
 * formats the start text from what prepare_demo returned.
 */
#include "demo/demo.hpp"
#include "demo/demo_board.hpp"

#include <sodium.h>

#include <stdexcept>

#include "auth/crypto.hpp"
#include "domain/directory/records.hpp"

namespace brisklane::demo {

using namespace domain::directory;

DemoAccounts ensure_demo_data(store::Database& db, const std::string& password) {
  DemoAccounts out;
  out.first_email = "ada@demo.brisklane.local";
  out.second_email = "grace@demo.brisklane.local";
  // The team's url is what marks the demo as present, so later starts return here with created
  // false and the emails filled, and insert nothing twice.
  if (db.query_one("SELECT 1 FROM teams WHERE url = ?", {std::string(kDemoTeamUrl)})) return out;
  // Hashed once, outside the transaction, and shared by both users.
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
    // Ada creates the team; the url is set afterwards to kDemoTeamUrl, which is the value the
    // check at the top looks for.
    std::string team = create_team(db, "Demo Team", ada);
    db.execute("UPDATE teams SET url = ? WHERE id = ?", {std::string(kDemoTeamUrl), team});
    add_team_member(db, team, grace);
    // The last argument is true for the two personal spaces and false for the three shared ones
    // below.
    create_project(db, team, "Personal", ada, true);
    create_project(db, team, "Personal", grace, true);
    for (const char* name : {"Product Launch", "Engineering", "Marketing"}) {
      std::string project = create_project(db, team, name, ada, false);
      add_project_member(db, project, grace);
      // Only "Product Launch" gets the seeded board, with both users as its members.
      if (std::string(name) == "Product Launch") seed_demo_board(db, project, {ada, grace});
    }
  });
  out.created = true;
  return out;
}

std::string make_up_password() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  // A negative result means libsodium could not start, and randombytes_uniform must not be used
  // then.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
  std::string out;
  for (int i = 0; i < 16; ++i) {
    // Dashes go before characters 4, 8 and 12, so the result has 16 characters plus 3 dashes,
    // shaped like xxxx-xxxx-xxxx-xxxx.
    if (i > 0 && i % 4 == 0) out.push_back('-');
    // sizeof counts the terminating NUL, so the bound is the 31 usable characters and each index
    // falls in 0..30.
    out.push_back(kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)]);
  }
  return out;
}

DemoSignIn prepare_demo(store::Database& db, const std::string& given_password) {
  DemoSignIn out;
  std::string password = given_password;
  // The chained assignment also records the made-up password in out, which is how banner knows to
  // print it.
  if (password.empty()) password = out.made_up_password = make_up_password();
  out.accounts = ensure_demo_data(db, password);
  // Limited to the two demo addresses and, of those, only to users who are members of the team
  // with the demo url.
  if (!out.accounts.created) {
    // The team outlived an earlier start whose password is not known here: set it again.
    db.execute(
        "UPDATE users SET password_hash = ? WHERE email IN (?, ?) AND id IN (SELECT m.user_id "
        "FROM team_members m JOIN teams t ON t.id = m.team_id WHERE t.url = ?)",
        {auth::hash_password(password), out.accounts.first_email, out.accounts.second_email,
         std::string(kDemoTeamUrl)});
  }
  return out;
}

std::string banner(const DemoSignIn& demo, const std::string& origin) {
  std::string text = "\nDemo team " + std::string(demo.accounts.created ? "created" : "ready") +
                     ". Sign in at " + origin + "/signin as\n  " + demo.accounts.first_email +
                     "\n  " + demo.accounts.second_email + "\n";
  // A password the operator gave is never put into the banner.
  if (demo.made_up_password.empty())
    text += "with the demo password you set.\n\n";
  else
    text += "with the password: " + demo.made_up_password +
            "\n(made up for this start; set BRISKLANE_DEMO_PASSWORD to choose your own)\n\n";
  return text;
}

}  // namespace brisklane::demo
