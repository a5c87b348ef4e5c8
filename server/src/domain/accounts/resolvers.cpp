#include "domain/accounts/resolvers.hpp"

#include <algorithm>
#include <cctype>

#include "auth/crypto.hpp"
#include "config/log.hpp"
#include "domain/accounts/account_links.hpp"
#include "domain/accounts/invited_accounts.hpp"
#include "domain/accounts/joining.hpp"
#include "domain/accounts/publish.hpp"
#include "domain/accounts/records.hpp"
#include "domain/accounts/session_cookies.hpp"
#include "domain/context.hpp"
#include "domain/membership.hpp"
#include "http/cookies.hpp"

namespace brisklane::domain::accounts {

using gql::FieldError;
using gql::json;
using gql::ResolveInfo;

namespace {

constexpr std::int64_t kResetLinkSeconds = 3600;
constexpr std::size_t kMinPasswordLength = 8;
constexpr std::size_t kMaxPasswordLength = 1024;

RequestContext& context(const ResolveInfo& info) {
  return info.context<RequestContext>();
}
store::Database& db_of(const ResolveInfo& info) {
  return context(info).services->db;
}

std::string arg_text(const ResolveInfo& info, const char* name) {
  const auto& v = info.args.contains(name) ? info.args.at(name) : json(nullptr);
  return v.is_string() ? v.get<std::string>() : std::string();
}

bool has_arg(const ResolveInfo& info, const char* name) {
  return info.args.contains(name) && !info.args.at(name).is_null();
}

FieldError forbidden(const std::string& message = "Not allowed") {
  return FieldError(message, {{"code", "FORBIDDEN"}});
}

FieldError bad_input(const std::string& message) {
  return FieldError(message, {{"code", "BAD_USER_INPUT"}});
}

std::string normalise_email(std::string email) {
  std::erase_if(email, [](unsigned char c) { return std::isspace(c); });
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return email;
}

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

std::string checked_email(const ResolveInfo& info) {
  std::string email = normalise_email(arg_text(info, "email"));
  if (email.empty()) throw bad_input("Email cannot be empty");
  if (!plausible_email(email)) throw bad_input("Email invalid");
  return email;
}

void check_password(const std::string& password) {
  if (password.empty()) throw bad_input("Password cannot be empty");
  if (password.size() < kMinPasswordLength)
    throw bad_input("Password must be at least 8 characters");
  if (password.size() > kMaxPasswordLength) throw bad_input("Password is too long");
}

std::optional<store::Row> user_by_email(store::Database& db, const std::string& email) {
  return db.query_one(
      "SELECT id, email, password_hash, is_auth, verified, firstname FROM users WHERE email = ?",
      {email});
}

json auth_payload(RequestContext& ctx, const std::string& user_id) {
  auto user = load_user(ctx.services->db, user_id, user_id);
  return {{"__typename", "AuthPayload"}, {"token", ctx.access_token}, {"user", *user}};
}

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
  if (!join_space(db, user_id, project_id)) throw bad_input("No such space");
}

// ---- queries --------------------------------------------------------------------------------

json check_email(const ResolveInfo& info) {
  std::string email = checked_email(info);
  auto user = user_by_email(db_of(info), email);
  if (!user) return "No Registered";
  if (!store::boolean(*user, "is_auth")) return "Pending Registration";
  if (!store::boolean(*user, "verified")) return "Pending Authentication";
  return "Registered";
}

json verify_account(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  auto user = user_by_email(db, email);
  if (!user) throw bad_input("No such user");
  std::string user_id = store::text(*user, "id");
  std::optional<json> answer;
  std::vector<std::string> joined;
  db.transaction([&] {
    auto check = auth::consume_account_token(db, user_id, "verify", arg_text(info, "token"));
    if (check == auth::AccountTokenCheck::used ||
        (check == auth::AccountTokenCheck::invalid && store::boolean(*user, "verified")))
      throw bad_input("Link used");
    if (check == auth::AccountTokenCheck::invalid)
      throw bad_input("Invalid or expired verification link");
    db.execute("UPDATE users SET verified = 1, updated_at = ? WHERE id = ?",
               {store::iso_now(), user_id});
    joined = confirm_pending_memberships(db, user_id);
    answer = sign_in(ctx, user_id);
  });
  publish_user(*ctx.services, user_id);
  for (const auto& team : joined) publish_team(*ctx.services, team);
  return *answer;
}

json get_user_basic(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string id = arg_text(info, "id");
  auto row = db.query_one("SELECT id, email, is_auth FROM users WHERE id = ?", {id});
  // Visitors only learn about accounts still waiting for their invitee to register.
  bool visible = row && (!store::boolean(*row, "is_auth") ||
                         (ctx.user_id && share_a_team(db, *ctx.user_id, id)));
  if (!visible) throw bad_input("No such user");
  return {{"__typename", "User"},
          {"id", id},
          {"email", store::text(*row, "email")},
          {"isAuth", store::boolean(*row, "is_auth")}};
}

json get_user(const ResolveInfo& info) {
  auto& ctx = context(info);
  const std::string& me = require_user(ctx);
  auto user = load_user(ctx.services->db, me, me);
  if (!user) throw FieldError(auth::kTokenExpired, {{"code", "UNAUTHENTICATED"}});
  return *user;
}

std::string current_team_or_fail(RequestContext& ctx) {
  const std::string& me = require_user(ctx);
  auto team = current_team_of(ctx.services->db, me);
  if (!team) throw FieldError("You do not belong to a team", {{"code", "NOT_FOUND"}});
  return *team;
}

json get_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  return *load_team(ctx.services->db, current_team_or_fail(ctx));
}

json get_teams(const ResolveInfo& info) {
  auto& ctx = context(info);
  const std::string& me = require_user(ctx);
  json out = json::array();
  for (const auto& r : ctx.services->db.query(
           "SELECT team_id FROM team_members WHERE user_id = ? AND invited = 0 ORDER BY created_at",
           {me}))
    if (auto t = load_team(ctx.services->db, store::text(r, "team_id"))) out.push_back(*t);
  return out;
}

json get_users(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  json users;
  if (has_arg(info, "task")) {
    auto row = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {arg_text(info, "task")});
    if (!row || !is_project_member(db, me, store::text(*row, "project_id")))
      throw forbidden("No such task");
    users = project_users(db, store::text(*row, "project_id"), me);
  } else if (has_arg(info, "project")) {
    std::string project = arg_text(info, "project");
    if (!is_project_member(db, me, project)) throw forbidden("No such space");
    users = project_users(db, project, me);
  } else {
    users = team_users(db, current_team_or_fail(ctx), false, me);
    for (auto& u : team_users(db, current_team_or_fail(ctx), true, me)) users.push_back(u);
  }
  if (info.args.value("auth", json(nullptr)) == json(true)) {
    json only = json::array();
    for (auto& u : users)
      if (u["isAuth"] == true) only.push_back(u);
    users = only;
  }
  return users;
}

json get_projects(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string team = current_team_or_fail(ctx);
  const std::string& me = *ctx.user_id;
  return member_projects(db, team, me);
}

// ---- mutations ------------------------------------------------------------------------------

json login(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  std::string password = arg_text(info, "password");
  auth::LoginThrottle* throttle = ctx.services->login_throttle;
  if (throttle)
    if (auto refusal = throttle->refusal(email, ctx.remote_address)) throw bad_input(*refusal);
  auto user = user_by_email(db, email);
  if (!user || store::is_null(*user, "password_hash")) {
    if (throttle) throttle->record_failure(email, ctx.remote_address);
    throw bad_input("No such user found");
  }
  if (password.empty() || password.size() > kMaxPasswordLength ||
      !auth::verify_password(store::text(*user, "password_hash"), password)) {
    if (throttle) throttle->record_failure(email, ctx.remote_address);
    throw bad_input("Invalid password");
  }
  if (throttle) throttle->record_success(email);
  std::string user_id = store::text(*user, "id");
  std::optional<json> answer;
  db.transaction([&] {
    if (has_arg(info, "project")) join_project(db, user_id, arg_text(info, "project"));
    answer = sign_in(ctx, user_id);
    // `logged` tells the client whether this is the first session after sign-up.
    db.execute("UPDATE users SET logged = 1 WHERE id = ?", {user_id});
  });
  if (has_arg(info, "project")) publish_project(*ctx.services, arg_text(info, "project"));
  return *answer;
}

json logout(const ResolveInfo& info) {
  auto& ctx = context(info);
  ctx.services->sessions.close(ctx.refresh_token, ctx.access_token);
  clear_session_cookies(ctx);
  return true;
}

json refresh_token(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto tokens = ctx.services->sessions.refresh(ctx.refresh_token);
  if (!tokens) {
    clear_session_cookies(ctx);
    throw FieldError(auth::kInvalidRefreshToken, {{"code", "UNAUTHENTICATED"}});
  }
  start_session(ctx, tokens->user_id, *tokens);
  return auth_payload(ctx, tokens->user_id);
}

json set_user_basic(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  if (has_arg(info, "google"))
    throw bad_input("Sign-up with Google is not available on this server");
  std::string email = checked_email(info);
  std::string password = arg_text(info, "password");
  check_password(password);
  std::string firstname = arg_text(info, "firstname");
  std::string lastname = arg_text(info, "lastname");
  if (firstname.empty()) throw bad_input("Full name cannot be empty");
  std::optional<std::string> project;
  if (has_arg(info, "project") && arg_text(info, "project") != "overview")
    project = arg_text(info, "project");

  std::optional<std::string> profile_img;
  if (has_arg(info, "profileImg")) profile_img = arg_text(info, "profileImg");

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
      if (!invitation_key_valid(db, user_id, arg_text(info, "invited"))) {
        needs_invitation_key = true;
        return;
      }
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
    set_up_new_member(db, user_id, firstname);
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
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string id = arg_text(info, "id");
  std::string email = checked_email(info);
  check_password(arg_text(info, "password"));
  auto row = db.query_one("SELECT email, is_auth FROM users WHERE id = ?", {id});
  if (!row || store::boolean(*row, "is_auth") ||
      normalise_email(store::text(*row, "email")) != email)
    throw bad_input("This invitation is not valid");
  remind_invitee(ctx, id, email);
  throw bad_input(kInvitationWaiting);
}

json resend_email(const ResolveInfo& info) {
  auto& ctx = context(info);
  std::string email = checked_email(info);
  auto user = user_by_email(ctx.services->db, email);
  // Same answer whether or not the address is known.
  if (user && store::boolean(*user, "is_auth") && !store::boolean(*user, "verified"))
    send_verification(ctx, store::text(*user, "id"), email, store::text(*user, "firstname"));
  return true;
}

json forgot_password(const ResolveInfo& info) {
  auto& ctx = context(info);
  std::string email = checked_email(info);
  auto user = user_by_email(ctx.services->db, email);
  if (user && !store::is_null(*user, "password_hash")) {
    std::string token = auth::create_account_token(ctx.services->db, store::text(*user, "id"),
                                                   "reset", kResetLinkSeconds);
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
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string email = checked_email(info);
  std::string password = arg_text(info, "password");
  check_password(password);
  auto user = user_by_email(db, email);
  if (!user) throw bad_input("Invalid or expired link");
  std::string user_id = store::text(*user, "id");
  std::string hash = auth::hash_password(password);
  std::optional<json> answer;
  std::vector<std::string> joined;
  db.transaction([&] {
    if (auth::consume_account_token(db, user_id, "reset", arg_text(info, "token")) !=
        auth::AccountTokenCheck::valid)
      throw bad_input("Invalid or expired link");
    db.execute("UPDATE users SET password_hash = ?, verified = 1, updated_at = ? WHERE id = ?",
               {hash, store::iso_now(), user_id});
    // The reset link proved the address, as the verification link would have.
    joined = confirm_pending_memberships(db, user_id);
    // A new password ends every session the old one opened.
    ctx.services->sessions.close_all_for_user(user_id);
    answer = sign_in(ctx, user_id);
  });
  for (const auto& team : joined) publish_team(*ctx.services, team);
  return *answer;
}

json set_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string name = arg_text(info, "name");
  auto first = name.find_first_not_of(" \t");
  if (first == std::string::npos) throw bad_input("Team name cannot be empty");
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  if (name.size() > 100) throw bad_input("Team name is too long");
  std::string team;
  db.transaction([&] {
    team = create_team(db, name, me);
    if (has_arg(info, "logo"))
      db.execute("UPDATE teams SET logo = ? WHERE id = ?", {arg_text(info, "logo"), team});
    db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {team, me});
    create_project(db, team, "Personal", me, true);
  });
  publish_team(*ctx.services, team);
  return *load_team(db, team);
}

// ---- relations ------------------------------------------------------------------------------

std::string viewer(const ResolveInfo& info) {
  return context(info).user_id.value_or("");
}

json user_team(const ResolveInfo& info) {
  auto& db = db_of(info);
  const json& team_id = info.parent.contains("_teamId") ? info.parent["_teamId"] : json(nullptr);
  if (!team_id.is_string()) return nullptr;
  std::string me = viewer(info);
  if (me.empty() || !is_team_member(db, me, team_id.get<std::string>())) return nullptr;
  auto team = load_team(db, team_id.get<std::string>());
  return team ? *team : json(nullptr);
}

json team_members_field(const ResolveInfo& info, bool invited) {
  auto& db = db_of(info);
  std::string me = viewer(info);
  std::string team = info.parent.value("id", "");
  if (me.empty() || !is_team_member(db, me, team)) return json::array();
  return team_users(db, team, invited, me);
}

json team_author(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer(info);
  const json& author = info.parent.contains("_authorId") ? info.parent["_authorId"] : json(nullptr);
  if (!author.is_string() || me.empty() || !is_team_member(db, me, info.parent.value("id", "")))
    return nullptr;
  auto user = load_user(db, author.get<std::string>(), me);
  return user ? *user : json(nullptr);
}

json project_users_field(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer(info);
  // Lists load members for every space at once, already limited to the viewer's own spaces.
  if (info.parent.contains("_users") && !me.empty())
    return gql::borrow(info, info.parent["_users"]);
  std::string project = info.parent.value("id", "");
  if (me.empty() || !is_project_member(db, me, project)) return json::array();
  return project_users(db, project, me);
}

json project_unread(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer(info);
  if (info.parent.contains("_unreadCounted") && !me.empty()) return info.parent["unread"];
  std::string project = info.parent.value("id", "");
  auto row = db.query_one(
      "SELECT COUNT(*) AS n FROM messages m LEFT JOIN project_members pm ON pm.project_id = "
      "m.project_id AND pm.user_id = ? WHERE m.project_id = ? AND m.parent_id IS NULL AND "
      "(m.author_id IS NULL OR m.author_id <> ?) AND m.created_at > COALESCE(pm.last_viewed, '')",
      {me, project, me});
  return row ? store::integer(*row, "n") : 0;
}

// ---- subscriptions --------------------------------------------------------------------------

SubscriptionSource open_sub_user(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  std::string team = args.value("team", "");
  if (!is_team_member(ctx.services->db, me, team)) throw forbidden("Not a member of this team");
  return {"subUser", [team](const pubsub::Event& e) { return e.team_id == team; }};
}

SubscriptionSource open_sub_team(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  if (args.value("user", "") != me) throw forbidden("You can only follow your own teams");
  return {"subTeam", nullptr};
}

SubscriptionSource open_sub_project(RequestContext& ctx, const json&) {
  require_user(ctx);
  return {"subProject", nullptr};
}

void bind_field(gql::Schema& schema, const char* type, const char* field, gql::Resolver fn) {
  if (!schema.has_field(type, field)) {
    log::warn(std::string("schema has no field ") + type + "." + field + "; not served");
    return;
  }
  schema.resolve(type, field, std::move(fn));
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions) {
  subscriptions["subUser"] = open_sub_user;
  subscriptions["subTeam"] = open_sub_team;
  subscriptions["subProject"] = open_sub_project;

  bind_field(schema, "Query", "checkEmail", check_email);
  bind_field(schema, "Query", "verifyAccount", verify_account);
  bind_field(schema, "Query", "getUserBasic", get_user_basic);
  bind_field(schema, "Query", "getUser", get_user);
  bind_field(schema, "Query", "getUsers", get_users);
  bind_field(schema, "Query", "getTeam", get_team);
  bind_field(schema, "Query", "getTeams", get_teams);
  bind_field(schema, "Query", "getProjects", get_projects);

  bind_field(schema, "Mutation", "login", login);
  bind_field(schema, "Mutation", "logout", logout);
  bind_field(schema, "Mutation", "refreshToken", refresh_token);
  bind_field(schema, "Mutation", "setUserBasic", set_user_basic);
  bind_field(schema, "Mutation", "ediUserBasic", edi_user_basic);
  bind_field(schema, "Mutation", "resendEmail", resend_email);
  bind_field(schema, "Mutation", "forgotPassword", forgot_password);
  bind_field(schema, "Mutation", "updatePassword", update_password);
  bind_field(schema, "Mutation", "setTeam", set_team);

  bind_field(schema, "User", "team", user_team);
  bind_field(schema, "Team", "users",
             [](const ResolveInfo& i) { return team_members_field(i, false); });
  bind_field(schema, "Team", "invited",
             [](const ResolveInfo& i) { return team_members_field(i, true); });
  bind_field(schema, "Team", "author", team_author);
  bind_field(schema, "Project", "users", project_users_field);
  bind_field(schema, "Project", "unread", project_unread);
}

}  // namespace brisklane::domain::accounts
