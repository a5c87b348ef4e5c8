/*
 * Resolves the account GraphQL fields: checking an address, sign-up and sign-in, sign-out and
 * session refresh, e-mail verification, password reset, listing users, and the subUser
 * subscription. Each resolver takes the RequestContext from the ResolveInfo. Writes that must
 * stand or fall together, such as consuming a one-use token, marking the user verified, confirming
 * memberships and opening a session, run inside one db.transaction. The publish_user, publish_team
 * and publish_project calls come only after that transaction returns, so a throw inside it means
 * nothing is published. Sign-up, sign-in, verification and reset all end in sign_in, which opens
 * the session, records it on the context and builds the AuthPayload from the fresh access token.
 */
#include "domain/accounts/resolvers.hpp"

#include <algorithm>
#include <cctype>

#include "auth/crypto.hpp"
#include "config/log.hpp"
#include "domain/accounts/account_links.hpp"
#include "domain/accounts/credentials.hpp"
#include "domain/accounts/invited_accounts.hpp"
#include "domain/accounts/profile.hpp"
#include "domain/accounts/session.hpp"
#include "domain/directory/joining.hpp"
#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"
#include "domain/membership.hpp"
#include "domain/resolver_kit.hpp"
#include "input/percent_encoding.hpp"

namespace brisklane::domain::accounts {

using gql::ResolveInfo;
using namespace directory;

namespace {

// Lifetime of a password reset token in seconds: 3600, the one hour the reset mail promises.
constexpr std::int64_t kResetLinkSeconds = 3600;

// A loose shape check, not full address syntax. It needs 3 to 254 characters, exactly one '@' that
// is not first, a dot in the domain part that is not the domain's first character, and no byte at
// or below 0x20 and no '<' or '>'. Bytes from 0x80 up pass, because each is read as unsigned char.
bool plausible_email(const std::string& email) {
  if (email.size() < 3 || email.size() > 254) return false;
  auto at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos)
    return false;
  std::string domain = email.substr(at + 1);
  auto dot = domain.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 2 > domain.size()) return false;
  return std::none_of(email.begin(), email.end(),
                      [](unsigned char c) { return c < 0x21 || c == '<' || c == '>'; });
}

// Every e-mail argument in this file passes through here, so all lookups by address use the
// normalised form, and the empty and shape checks run on that form too.
std::string checked_email(const ResolveInfo& info) {
  std::string email = normalise_email(text_arg(info, "email"));
  if (email.empty()) throw bad_input("Email cannot be empty");
  if (!plausible_email(email)) throw bad_input("Email invalid");
  return email;
}

// Exact match on the email column; callers pass the value from checked_email.
std::optional<store::Row> user_by_email(store::Database& db, const std::string& email) {
  return db.query_one(
      "SELECT id, email, password_hash, is_auth, verified, firstname FROM users WHERE email = ?",
      {email});
}

// Reads the token from ctx.access_token, so it must run after start_session has put the new token
// there. It is only called for a user id that was just signed in.
json auth_payload(RequestContext& ctx, const std::string& user_id) {
  auto user = load_user(ctx.services->db, user_id, user_id);
  return {{"__typename", "AuthPayload"}, {"token", ctx.access_token}, {"user", *user}};
}

// The order matters: the session is opened first, then recorded on the context, and only then can
// the payload carry its access token.
json sign_in(RequestContext& ctx, const std::string& user_id) {
  auth::IssuedTokens tokens = ctx.services->sessions.open(user_id);
  start_session(ctx, user_id, tokens);
  return auth_payload(ctx, user_id);
}

void send_verification(RequestContext& ctx, const std::string& user_id, const std::string& email,
                       const std::string& firstname) {
  std::string url = verification_link(ctx, user_id, email);
  ctx.services->mailer.send(
      {email, "Confirm your Brisklane account",
       "Hello " + firstname + ",\n\nWelcome to Brisklane. Confirm your e-mail address here:\n\n" +
           url + "\n\nThe link works once and for seven days.\n",
       url});
}

// Someone the space is not open to gets the same answer as for a space that does not exist.
void join_project(store::Database& db, const std::string& user_id, const std::string& project_id) {
  // Callers run this inside db.transaction, so the throw leaves the transaction before sign_in is
  // reached.
  if (!join_space(db, user_id, project_id)) throw bad_input("No such space");
}

// ---- queries --------------------------------------------------------------------------------

json check_email(const ResolveInfo& info) {
  std::string email = checked_email(info);
  auto user = user_by_email(db_of(info), email);
  // The answers are checked in order: no row, then a row whose invitee has not registered (is_auth
  // false), then a registered but unverified account, and last a fully registered one.
  if (!user) return "No Registered";
  if (!store::boolean(*user, "is_auth")) return "Pending Registration";
  if (!store::boolean(*user, "verified")) return "Pending Authentication";
  return "Registered";
}

json verify_account(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  auto user = user_by_email(db, email);
  if (!user) throw bad_input("No such user");
  std::string user_id = store::text(*user, "id");
  // The payload is built inside the transaction lambda and read only once the transaction has
  // returned.
  std::optional<json> answer;
  std::vector<std::string> joined;
  db.transaction([&] {
    auto check = auth::consume_account_token(db, user_id, "verify", text_arg(info, "token"));
    // A used token, or an invalid one for an account that is already verified, both give "Link
    // used". Clicking an old link after verifying therefore reports that rather than an expiry.
    if (check == auth::AccountTokenCheck::used ||
        (check == auth::AccountTokenCheck::invalid && store::boolean(*user, "verified")))
      throw bad_input("Link used");
    if (check == auth::AccountTokenCheck::invalid)
      throw bad_input("Invalid or expired verification link");
    db.execute("UPDATE users SET verified = 1, updated_at = ? WHERE id = ?",
               {store::iso_now(), user_id});
    // Team ids whose pending memberships this verification confirmed; they are published after the
    // commit.
    joined = confirm_pending_memberships(db, user_id);
    answer = sign_in(ctx, user_id);
  });
  publish_user(*ctx.services, user_id);
  for (const auto& team : joined) publish_team(*ctx.services, team);
  return *answer;
}

json get_user_basic(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string id = text_arg(info, "id");
  auto row = db.query_one("SELECT id, email, is_auth FROM users WHERE id = ?", {id});
  // Visitors only learn about accounts still waiting for their invitee to register.
  bool visible = row && (!store::boolean(*row, "is_auth") ||
                         (ctx.user_id && share_a_team(db, *ctx.user_id, id)));
  // A missing row and a hidden one get the same error, so the answer does not reveal which ids
  // exist.
  if (!visible) throw bad_input("No such user");
  return basic_user_from_row(*row);
}

json get_user(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string& me = require_user(ctx);
  auto user = load_user(ctx.services->db, me, me);
  // A caller whose row is gone is told their token expired rather than that the user is missing.
  if (!user) throw unauthenticated(auth::kTokenExpired);
  return *user;
}

// There are three scopes. A task resolves to its project and the caller must be a member of it. A
// project needs membership directly. With neither given, the list is the caller's team: team_users
// with false, followed by team_users with true.
json get_users(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  json users;
  if (given(info, "task")) {
    auto row = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {text_arg(info, "task")});
    // A missing task and one in a space the caller is not in get the same error.
    if (!row || !is_project_member(db, me, store::text(*row, "project_id")))
      throw forbidden("No such task");
    users = project_users(db, store::text(*row, "project_id"), me);
  } else if (given(info, "project")) {
    std::string project = text_arg(info, "project");
    if (!is_project_member(db, me, project)) throw forbidden("No such space");
    users = project_users(db, project, me);
  } else {
    std::string team = caller_team(info);
    users = team_users(db, team, false, me);
    for (auto& u : team_users(db, team, true, me)) users.push_back(u);
  }
  // The filter applies only when the argument is exactly boolean true. If it is absent, null or
  // false, every user is returned.
  if (info.args.value("auth", json(nullptr)) == json(true)) {
    json only = json::array();
    for (auto& u : users)
      if (u["isAuth"] == true) only.push_back(u);
    users = only;
  }
  return users;
}

// ---- mutations ------------------------------------------------------------------------------

json login(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  std::string password = text_arg(info, "password");
  // The throttle pointer may be null. Every use below is guarded, so without a throttle, login
  // runs with no limits.
  auth::LoginThrottle* throttle = ctx.services->login_throttle;
  // A refusal is checked before the user lookup, so a blocked address or remote address is turned
  // away without its password being checked.
  if (throttle)
    if (auto refusal = throttle->refusal(email, ctx.remote_address)) throw bad_input(*refusal);
  auto user = user_by_email(db, email);
  // A row with no password hash cannot sign in by password. It is treated like an unknown address
  // and also counted as a failure.
  if (!user || store::is_null(*user, "password_hash")) {
    if (throttle) throttle->record_failure(email, ctx.remote_address);
    throw bad_input("No such user found");
  }
  // An empty or over-long password fails before verify_password runs.
  if (password.empty() || password.size() > kMaxPasswordLength ||
      !auth::verify_password(store::text(*user, "password_hash"), password)) {
    if (throttle) throttle->record_failure(email, ctx.remote_address);
    throw bad_input("Invalid password");
  }
  if (throttle) throttle->record_success(email);
  std::string user_id = store::text(*user, "id");
  std::optional<json> answer;
  db.transaction([&] {
    if (given(info, "project")) join_project(db, user_id, text_arg(info, "project"));
    answer = sign_in(ctx, user_id);
    // `logged` tells the client whether this is the first session after sign-up.
    db.execute("UPDATE users SET logged = 1 WHERE id = ?", {user_id});
  });
  // The space is published after the commit, and only when one was given.
  if (given(info, "project")) publish_project(*ctx.services, text_arg(info, "project"));
  return *answer;
}

json logout(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  // The stored session is closed first; end_session then makes the rest of the request run as a
  // visitor.
  ctx.services->sessions.close(ctx.refresh_token, ctx.access_token);
  end_session(ctx);
  return true;
}

json refresh_token(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto tokens = ctx.services->sessions.refresh(ctx.refresh_token);
  // A failed refresh also ends the session on the context before the error is raised.
  if (!tokens) {
    end_session(ctx);
    throw unauthenticated(auth::kInvalidRefreshToken);
  }
  start_session(ctx, tokens->user_id, *tokens);
  return auth_payload(ctx, tokens->user_id);
}

json set_user_basic(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  // Every check on the arguments happens before the transaction opens.
  if (given(info, "google")) throw bad_input("Sign-up with Google is not available on this server");
  std::string email = checked_email(info);
  std::string password = text_arg(info, "password");
  check_password(password);
  std::string firstname = text_arg(info, "firstname");
  std::string lastname = text_arg(info, "lastname");
  if (firstname.empty()) throw bad_input("Full name cannot be empty");
  std::optional<std::string> project;
  // "overview" counts as no space at all.
  if (given(info, "project") && text_arg(info, "project") != "overview")
    project = text_arg(info, "project");

  std::optional<std::string> profile_img;
  if (given(info, "profileImg")) profile_img = text_arg(info, "profileImg");

  // The password is hashed before the transaction opens, so the transaction holds only database
  // work.
  std::string hash = auth::hash_password(password);
  std::string user_id;
  bool needs_invitation_key = false;
  std::optional<json> answer;
  db.transaction([&] {
    auto existing = user_by_email(db, email);
    if (existing && store::boolean(*existing, "is_auth")) throw bad_input("Email already in use");
    if (existing) {
      // Someone invited this address: the account exists and gets its owner once they show
      // the invitation mail's key, which also proves the address.
      user_id = store::text(*existing, "id");
      if (!invitation_key_valid(db, user_id, text_arg(info, "invited"))) {
        // The lambda returns instead of throwing, so the transaction ends normally. The reminder
        // mail and the error follow after it.
        needs_invitation_key = true;
        return;
      }
      // The invited row keeps its id; it is completed with this form's names, password hash and
      // picture.
      complete_invited_account(db, user_id, {firstname, lastname, "email", hash, profile_img});
    } else {
      NewUser nu;
      nu.email = email;
      nu.password_hash = hash;
      nu.firstname = firstname;
      nu.lastname = lastname;
      nu.profile_img = profile_img;
      user_id = insert_user(db, nu);
    }
    if (project) join_project(db, user_id, *project);
    // Runs for both new and completed invited accounts.
    set_up_new_member(db, user_id, firstname);
    // Only a fresh address gets a verification mail; an invited account's address was already
    // proven by its key.
    if (!existing) send_verification(ctx, user_id, email, firstname);
    answer = sign_in(ctx, user_id);
  });
  if (needs_invitation_key) {
    remind_invitee(ctx, user_id, email);
    throw bad_input(kInvitationWaiting);
  }
  publish_user(*ctx.services, user_id);
  if (project) publish_project(*ctx.services, *project);
  return *answer;
}

// The form of an invitation that named its account by id. The id is no proof (every member
// of the inviting team sees it), so the account is completed only from the invitation mail's
// key: the invitee is sent a fresh one.
json edi_user_basic(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string id = text_arg(info, "id");
  std::string email = checked_email(info);
  // The password is only checked against the rules here and is never hashed or stored. This
  // resolver ends in an error on every path.
  check_password(text_arg(info, "password"));
  auto row = db.query_one("SELECT email, is_auth FROM users WHERE id = ?", {id});
  if (!row || store::boolean(*row, "is_auth") ||
      normalise_email(store::text(*row, "email")) != email)
    throw bad_input("This invitation is not valid");
  // Mails a fresh key to the invitee, then fails with the waiting message.
  remind_invitee(ctx, id, email);
  throw bad_input(kInvitationWaiting);
}

json resend_email(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  std::string email = checked_email(info);
  auto user = user_by_email(ctx.services->db, email);
  // Same answer whether or not the address is known.
  if (user && store::boolean(*user, "is_auth") && !store::boolean(*user, "verified"))
    send_verification(ctx, store::text(*user, "id"), email, store::text(*user, "firstname"));
  // Always true, whether or not a mail went out.
  return true;
}

json forgot_password(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  std::string email = checked_email(info);
  auto user = user_by_email(ctx.services->db, email);
  // Only accounts with a password get a reset mail. Unknown addresses and accounts without a
  // password get the same true answer.
  if (user && !store::is_null(*user, "password_hash")) {
    std::string token = auth::create_account_token(ctx.services->db, store::text(*user, "id"),
                                                   "reset", kResetLinkSeconds);
    // The recover link carries both the address and the one-hour "reset" token, which
    // update_password later checks against that address's user.
    std::string url = account_link(ctx, "/signup/recover", email, token);
    ctx.services->mailer.send(
        {email, "Reset your Brisklane password",
         "Someone asked to reset the password of your Brisklane account.\n\nSet a new password "
         "here:\n\n" +
             url +
             "\n\nThe link works once and for one hour. If you did not ask, ignore this "
             "mail.\n",
         url});
  }
  return true;
}

json update_password(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  std::string password = text_arg(info, "password");
  check_password(password);
  auto user = user_by_email(db, email);
  // Same message as a bad token, so an unknown address looks no different from a wrong link.
  if (!user) throw bad_input("Invalid or expired link");
  std::string user_id = store::text(*user, "id");
  std::string hash = auth::hash_password(password);
  std::optional<json> answer;
  std::vector<std::string> joined;
  db.transaction([&] {
    // The token is consumed inside the transaction with the new hash, so a failed write does not
    // spend it.
    if (auth::consume_account_token(db, user_id, "reset", text_arg(info, "token")) !=
        auth::AccountTokenCheck::valid)
      throw bad_input("Invalid or expired link");
    db.execute("UPDATE users SET password_hash = ?, verified = 1, updated_at = ? WHERE id = ?",
               {hash, store::iso_now(), user_id});
    // The reset link proved the address, as the verification link would have.
    joined = confirm_pending_memberships(db, user_id);
    // A new password ends every session the old one opened.
    ctx.services->sessions.close_all_for_user(user_id);
    // sign_in must come after close_all_for_user; in the other order the fresh session would be
    // closed as well.
    answer = sign_in(ctx, user_id);
  });
  for (const auto& team : joined) publish_team(*ctx.services, team);
  return *answer;
}

// ---- subscriptions --------------------------------------------------------------------------

SubscriptionSource open_sub_user(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  // A missing team argument becomes an empty id, which has to pass is_team_member like any other.
  std::string team = args.value("team", "");
  if (!is_team_member(ctx.services->db, me, team)) throw forbidden("Not a member of this team");
  // The team id is captured by value, so each subscription keeps only events for the team it was
  // opened on.
  return {"subUser", [team](const pubsub::Event& e) { return e.team_id == team; }};
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.subscription("subUser", open_sub_user);

  area.field("Query", "checkEmail", check_email);
  area.field("Query", "verifyAccount", verify_account);
  area.field("Query", "getUserBasic", get_user_basic);
  area.field("Query", "getUser", get_user);
  area.field("Query", "getUsers", get_users);

  area.field("Mutation", "login", login);
  area.field("Mutation", "logout", logout);
  area.field("Mutation", "refreshToken", refresh_token);
  area.field("Mutation", "setUserBasic", set_user_basic);
  area.field("Mutation", "ediUserBasic", edi_user_basic);
  area.field("Mutation", "resendEmail", resend_email);
  area.field("Mutation", "forgotPassword", forgot_password);
  area.field("Mutation", "updatePassword", update_password);

  // Other areas get User records through load_user; bind_profile adds the profile, token and
  // account removal fields.
  area.provide("User", load_user);
  bind_profile(area);
}

}  // namespace brisklane::domain::accounts
