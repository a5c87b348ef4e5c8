/*
 * Issues, checks and spends the keys that let someone claim an invited account, and turns
 * provisional memberships into real ones. Keys are random tokens of which only the digest is
 * stored, each row holding its creation and expiry times. issue_invitation_key adds a key,
 * invitation_key_valid matches a live one, complete_invited_account deletes them all, and
 * remind_invitee uses their creation times to space out the mails it sends.
 */
#include "domain/accounts/invited_accounts.hpp"

#include "auth/crypto.hpp"
#include "domain/directory/records.hpp"
#include "input/percent_encoding.hpp"

namespace brisklane::domain::accounts {

namespace {

// Thirty days, 2592000 seconds.
constexpr std::int64_t kKeySeconds = 30LL * 24 * 3600;
// Ten minutes, 600 seconds.
constexpr std::int64_t kReminderGapSeconds = 10 * 60;

bool key_sent_recently(store::Database& db, const std::string& user_id) {
  // Any key made for the user within the last 600 seconds counts, whichever call issued it.
  return db
      .query_one("SELECT 1 FROM invitation_keys WHERE user_id = ? AND created_at > ?",
                 {user_id, store::epoch_seconds_now() - kReminderGapSeconds})
      .has_value();
}

}  // namespace

std::string issue_invitation_key(store::Database& db, const std::string& user_id) {
  std::string key = auth::random_token();
  std::int64_t now = store::epoch_seconds_now();
  // Only expired keys are pruned, so links mailed earlier keep working next to the new one.
  db.execute("DELETE FROM invitation_keys WHERE user_id = ? AND expires_at <= ?", {user_id, now});
  db.execute(
      "INSERT INTO invitation_keys (key_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, "
      "?)",
      {auth::token_digest(key), user_id, now, now + kKeySeconds});
  return key;
}

bool invitation_key_valid(store::Database& db, const std::string& user_id, const std::string& key) {
  // An empty key is refused before any lookup.
  if (key.empty()) return false;
  // Compared by digest, the same form issue_invitation_key stores.
  return db
      .query_one(
          "SELECT 1 FROM invitation_keys WHERE key_hash = ? AND user_id = ? AND expires_at > ?",
          {auth::token_digest(key), user_id, store::epoch_seconds_now()})
      .has_value();
}

std::string invitation_sign_up_link(const std::string& origin, const std::string& key) {
  return origin + "/signup/user/i/" + input::encode_uri_component(key);
}

void complete_invited_account(store::Database& db, const std::string& user_id,
                              const AccountOwner& owner) {
  // COALESCE keeps the stored password hash and profile image whenever the bound value is NULL.
  db.execute(
      "UPDATE users SET password_hash = COALESCE(?, password_hash), firstname = ?, lastname = ?, "
      "profile_img = COALESCE(?, profile_img), is_auth = 1, verified = 1, login = ?, "
      "updated_at = ? WHERE id = ?",
      {store::nullable(owner.password_hash), owner.firstname, owner.lastname,
       store::nullable(owner.profile_img), owner.login, store::iso_now(), user_id});
  // Clears the invited mark on every team row of the user.
  db.execute("UPDATE team_members SET invited = 0 WHERE user_id = ?", {user_id});
  // Deletes every key of the user, so all mailed links stop working once the account is claimed.
  db.execute("DELETE FROM invitation_keys WHERE user_id = ?", {user_id});
}

std::vector<std::string> confirm_pending_memberships(store::Database& db,
                                                     const std::string& user_id) {
  std::vector<std::string> teams;
  // The invited teams are read first, before the loop below changes their rows.
  for (const auto& r :
       db.query("SELECT team_id FROM team_members WHERE user_id = ? AND invited = 1", {user_id}))
    teams.push_back(store::text(r, "team_id"));
  for (const auto& team : teams) {
    directory::add_team_member(db, team, user_id);
    directory::ensure_personal_space(db, team, user_id);
  }
  // The join keeps only spaces in teams where the user is now a full member (invited = 0).
  for (const auto& r :
       db.query("SELECT m.project_id FROM pending_project_members m JOIN projects p ON p.id = "
                "m.project_id JOIN team_members t ON t.team_id = p.team_id AND t.user_id = "
                "m.user_id AND t.invited = 0 WHERE m.user_id = ?",
                {user_id}))
    directory::add_project_member(db, store::text(r, "project_id"), user_id);
  // All pending rows go, including those the join skipped.
  db.execute("DELETE FROM pending_project_members WHERE user_id = ?", {user_id});
  return teams;
}

void remind_invitee(RequestContext& ctx, const std::string& user_id, const std::string& email) {
  auto& db = ctx.services->db;
  // Returns without sending anything while a key newer than ten minutes exists.
  if (key_sent_recently(db, user_id)) return;
  std::string link = invitation_sign_up_link(ctx.origin, issue_invitation_key(db, user_id));
  ctx.services->mailer.send(
      {email, "Your invitation to Brisklane",
       "Hello,\n\nSomeone asked to create a Brisklane account for this address, which has been "
       "invited to join a team there. To accept the invitation, create your account here:\n\n" +
           link +
           "\n\nThe link works for 30 days. If you did not ask for this, ignore this mail: the "
           "invitation stays yours.\n",
       link});
}

}  // namespace brisklane::domain::accounts
