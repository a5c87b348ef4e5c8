#include "domain/invitations/resolvers.hpp"

#include <algorithm>

#include "domain/accounts/joining.hpp"
#include "domain/accounts/publish.hpp"
#include "domain/accounts/records.hpp"
#include "domain/invitations/invite.hpp"
#include "domain/membership.hpp"
#include "domain/record_columns.hpp"
#include "domain/spaces/space_rules.hpp"
#include "domain/teams/arguments.hpp"

namespace brisklane::domain::invitations {

using gql::ResolveInfo;
using workspace::bad_input;
using workspace::context;
using workspace::forbidden;
using workspace::json;

namespace {

constexpr const char* kNoSuchSpace = "No such space";
constexpr std::size_t kMaxInvitesAtOnce = 50;

// `email`, or a list in `text` separated by commas, semicolons or blanks.
std::vector<std::string> requested_emails(const ResolveInfo& info) {
  std::vector<std::string> out;
  auto take = [&](const std::string& raw) {
    std::string email = normalised_email(raw);
    if (email.empty()) throw bad_input("Email invalid");
    if (std::find(out.begin(), out.end(), email) == out.end()) out.push_back(email);
  };
  if (workspace::has_arg(info, "email")) take(workspace::arg_text(info, "email"));
  std::string text = workspace::arg_text(info, "text");
  std::string word;
  for (char c : text + " ") {
    if (c == ',' || c == ';' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      if (!word.empty()) take(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (out.size() > kMaxInvitesAtOnce) throw bad_input("Too many addresses at once");
  return out;
}

json add_user_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  auto team = current_team_of(db, me);
  if (!team) throw workspace::not_found("You do not belong to a team");
  auto emails = requested_emails(info);
  if (workspace::has_arg(info, "id")) {
    // By id only someone the caller already works with, so ids cannot probe for accounts.
    std::string id = workspace::arg_text(info, "id");
    auto row = db.query_one("SELECT email FROM users WHERE id = ?", {id});
    if (!row || !share_a_team(db, me, id)) throw bad_input("No such user");
    emails.push_back(store::text(*row, "email"));
  }
  if (emails.empty()) throw bad_input("Email is required");

  std::vector<Invitee> invitees;
  db.transaction([&] {
    for (const auto& email : emails)
      invitees.push_back(invite_by_email(ctx, me, *team, std::nullopt, email));
  });
  bool team_changed = false;
  for (const auto& i : invitees) {
    if (!i.newly_in_team) continue;
    accounts::publish_user(*ctx.services, i.user_id);
    team_changed = team_changed || i.registered;
  }
  if (team_changed) accounts::publish_team(*ctx.services, *team);
  auto t = accounts::load_team(db, *team);
  return t ? *t : json(nullptr);
}

json join_project(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  auto space = spaces::space_facts(db, workspace::arg_text(info, "project"));
  // One answer for a missing space and a closed one: the id must not tell which it is.
  if (!space || !spaces::may_join(db, me, *space)) throw bad_input(kNoSuchSpace);
  bool already = is_project_member(db, me, space->id);
  bool new_in_team = !is_team_member(db, me, space->team_id);
  db.transaction([&] {
    if (!accounts::join_space(db, me, space->id)) throw bad_input(kNoSuchSpace);
  });
  if (new_in_team) {
    accounts::publish_team(*ctx.services, space->team_id);
    accounts::publish_user(*ctx.services, me);
  }
  if (!already) accounts::publish_project(*ctx.services, space->id);
  auto p = accounts::load_project(db, space->id, me);
  return p ? *p : json(nullptr);
}

json get_project_basic(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  std::string id = workspace::arg_text(info, "id");
  auto row =
      db.query_one("SELECT id, name, logo, color, is_personal FROM projects WHERE id = ?", {id});
  bool member = row && ctx.user_id && is_project_member(db, *ctx.user_id, id);
  if (!row || (store::boolean(*row, "is_personal") && !member)) throw bad_input(kNoSuchSpace);
  // A visitor holding an invite link sees what the page shows and nothing else.
  return {{"__typename", "Project"},
          {"id", id},
          {"name", text_or_null(*row, "name")},
          {"logo", text_or_null(*row, "logo")},
          {"color", text_or_null(*row, "color")}};
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  workspace::bind_field(schema, "Mutation", "addUserTeam", add_user_team);
  workspace::bind_field(schema, "Mutation", "joinProject", join_project);
  workspace::bind_field(schema, "Query", "getProjectBasic", get_project_basic);
}

}  // namespace brisklane::domain::invitations
