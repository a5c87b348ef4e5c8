/*
 * Turns an email address into a team invitation. The address is normalised, then matched to an
 * existing user or given a fresh unregistered user row. That user joins the team, and a space when
 * one is given, either as a full member or as an invited or pending entry, depending on whether
 * the account is registered and verified. A mail goes out only when the person is new to the team
 * or the space, carrying a key sign-up link, a space link, a verification link or the site root.
 */
#include "domain/invitations/invite.hpp"

#include <algorithm>
#include <cctype>

#include "domain/accounts/account_links.hpp"
#include "domain/accounts/invited_accounts.hpp"
#include "domain/directory/records.hpp"
#include "domain/resolver_kit.hpp"
#include "input/percent_encoding.hpp"

namespace brisklane::domain::invitations {

namespace {

// Joins first and last name with a space only when both exist, so an empty firstname and lastname
// "Ng" give "Ng". It falls back to the email when both are empty, and to a generic phrase when the
// user row is gone, so the mail always names someone.
std::string display_name(store::Database& db, const std::string& user_id) {
  auto row = db.query_one("SELECT firstname, lastname, email FROM users WHERE id = ?", {user_id});
  if (!row) return "A teammate";
  std::string name = store::text(*row, "firstname");
  std::string last = store::text(*row, "lastname");
  if (!last.empty()) name += (name.empty() ? "" : " ") + last;
  return name.empty() ? store::text(*row, "email") : name;
}

// The SQL must select a column called name; an unknown id yields an empty string.
std::string name_of(store::Database& db, const char* sql, const std::string& id) {
  auto row = db.query_one(sql, {id});
  return row ? store::text(*row, "name") : std::string();
}

}  // namespace

std::string normalised_email(const std::string& raw) {
  std::string email = raw;
  std::erase_if(email, [](unsigned char c) { return std::isspace(c); });
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The length bounds apply to the address after blanks are removed.
  if (email.size() < 3 || email.size() > 254) return "";
  auto at = email.find('@');
  // Requires exactly one '@', and it may not be the first character.
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return "";
  auto dot = email.rfind('.');
  if (dot == std::string::npos || dot < at + 2 || dot + 2 > email.size()) return "";
  // Rejects bytes below '!' and the characters that separate or quote addresses in a list.
  bool odd = std::any_of(email.begin(), email.end(), [](unsigned char c) {
    return c < 0x21 || c == '<' || c == '>' || c == ',' || c == ';' || c == '"';
  });
  return odd ? "" : email;
}

// Both path parts are percent-encoded, so a '/' or '?' inside an id or key cannot change the path.
std::string space_invite_link(const std::string& origin, const std::string& space_id,
                              const std::string& invitation) {
  return origin + "/signup/invite/" + input::encode_uri_component(space_id) + "/" +
         input::encode_uri_component(invitation);
}

Invitee invite_by_email(RequestContext& ctx, const std::string& inviter_id,
                        const std::string& team_id, const std::optional<std::string>& space_id,
                        const std::string& raw_email) {
  auto& db = ctx.services->db;
  std::string email = normalised_email(raw_email);
  if (email.empty()) throw bad_input("Email invalid");

  Invitee invitee;
  // The lookup uses the normalised form, so it matches only stored emails that are in that same
  // form.
  auto row = db.query_one("SELECT id, is_auth, verified FROM users WHERE email = ?", {email});
  bool confirmed = false;
  if (row) {
    invitee.user_id = store::text(*row, "id");
    invitee.registered = store::boolean(*row, "is_auth");
    // Confirmed needs both a registered account and a verified flag; an unregistered row is never
    // confirmed.
    confirmed = invitee.registered && store::boolean(*row, "verified");
  } else {
    directory::NewUser user;
    user.email = email;
    user.is_auth = false;
    // An unknown address gets a user row with is_auth false, which its owner later claims with the
    // mailed key.
    invitee.user_id = directory::insert_user(db, user);
  }
  // Read before any insert below, so it reflects the state before this call; an existing invited
  // row also counts as being in the team.
  invitee.newly_in_team = !db.query_one(
      "SELECT 1 FROM team_members WHERE team_id = ? AND user_id = ?", {team_id, invitee.user_id});
  if (confirmed) {
    directory::add_team_member(db, team_id, invitee.user_id);
    directory::ensure_personal_space(db, team_id, invitee.user_id);
  } else {
    // ON CONFLICT leaves an existing membership row as it is, and COALESCE sets current_team_id
    // only when the user has none.
    db.execute(
        "INSERT INTO team_members (team_id, user_id, invited, created_at) VALUES (?, ?, 1, ?) "
        "ON CONFLICT (team_id, user_id) DO NOTHING",
        {team_id, invitee.user_id, store::iso_now()});
    db.execute("UPDATE users SET current_team_id = COALESCE(current_team_id, ?) WHERE id = ?",
               {team_id, invitee.user_id});
  }
  bool newly_in_space = false;
  if (space_id) {
    // Pending rows count as well, so repeating an invite to someone still awaiting confirmation is
    // not treated as new.
    newly_in_space =
        !db.query_one("SELECT 1 FROM project_members WHERE project_id = ? AND user_id = ?",
                      {*space_id, invitee.user_id}) &&
        !db.query_one("SELECT 1 FROM pending_project_members WHERE project_id = ? AND user_id = ?",
                      {*space_id, invitee.user_id});
    // Whoever registered an unconfirmed address may not own it: the space opens once the
    // address is confirmed. An account nobody registered yet cannot sign in until its owner
    // claims it with the mailed key, so it may wait in the space itself.
    if (invitee.registered && !confirmed)
      db.execute(
          "INSERT INTO pending_project_members (project_id, user_id, created_at) VALUES (?, ?, ?) "
          "ON CONFLICT (project_id, user_id) DO NOTHING",
          {*space_id, invitee.user_id, store::iso_now()});
    else
      directory::add_project_member(db, *space_id, invitee.user_id);
  }
  // Someone already in the team and the space needs no second mail.
  if (!invitee.newly_in_team && !newly_in_space) return invitee;

  std::string inviter = display_name(db, inviter_id);
  std::string team = name_of(db, "SELECT name FROM teams WHERE id = ?", team_id);
  // For a space this reads, for example, the space "Roadmap" of Ops; otherwise it is just the team
  // name.
  std::string where =
      space_id ? "the space \"" + name_of(db, "SELECT name FROM projects WHERE id = ?", *space_id) +
                     "\" of " + team
               : team;
  // Someone without an account gets the key that lets them claim it; it takes the place of
  // the inviter in a space's link, and the sign-up page hands it on.
  std::string link;
  std::optional<std::string> key;
  // A fresh key is issued for every mail sent to an unregistered invitee.
  if (!invitee.registered) key = accounts::issue_invitation_key(db, invitee.user_id);
  // With a space, the link carries the key, or the inviter id when there is no key. Without a
  // space, a key leads to the invitation sign-up link and a registered invitee gets the site root.
  if (space_id)
    link = space_invite_link(ctx.origin, *space_id, key.value_or(inviter_id));
  else if (key)
    link = accounts::invitation_sign_up_link(ctx.origin, *key);
  else
    link = ctx.origin + "/";
  // For a registered but unverified invitee, this replaces whatever link was built above with a
  // verification link.
  if (invitee.registered && !confirmed) {
    link = accounts::verification_link(ctx, invitee.user_id, email);
  }
  // The three wordings follow the same three cases that chose the link.
  std::string action = !invitee.registered ? "Create your account here:"
                       : confirmed         ? "Open it here:"
                                           : "Confirm your address to join here:";
  // The link goes in the body and also as a separate field of the message.
  ctx.services->mailer.send({email, inviter + " invited you to " + where + " on Brisklane",
                             "Hello,\n\n" + inviter + " invited you to join " + where +
                                 " on Brisklane.\n\n" + action + "\n\n" + link + "\n",
                             link});
  return invitee;
}

}  // namespace brisklane::domain::invitations
