#include "domain/teams/resolvers.hpp"

#include "domain/accounts/publish.hpp"
#include "domain/accounts/records.hpp"
#include "domain/membership.hpp"
#include "domain/record_columns.hpp"
#include "domain/teams/arguments.hpp"
#include "domain/teams/team_address.hpp"
#include "domain/teams/team_membership.hpp"

namespace brisklane::domain::teams {

using gql::ResolveInfo;
using workspace::bad_input;
using workspace::context;
using workspace::forbidden;
using workspace::json;

namespace {

constexpr const char* kNotMember = "You are not a member of this team";
constexpr const char* kLastTeam = "This is your last Team. You cannot leave your last team.";

// The team named by `arg`, which the caller must belong to.
std::string member_team(const ResolveInfo& info, const std::string& me, const char* arg) {
  std::string team = workspace::arg_text(info, arg);
  if (!is_team_member(workspace::db_of(info), me, team)) throw forbidden(kNotMember);
  return team;
}

json team_record(store::Database& db, const std::string& team) {
  auto t = accounts::load_team(db, team);
  return t ? *t : json(nullptr);
}

// Throws unless `me` may take `user` out of the team (oneself: leaving).
void check_removal(store::Database& db, const std::string& me, const std::string& team,
                   const std::string& user) {
  if (user == me) {
    if (active_team_count(db, me) <= 1) throw bad_input(kLastTeam);
    return;
  }
  if (!is_team_owner(db, me, team)) throw forbidden("Only the team's owner can remove members");
  if (!is_team_user(db, user, team)) throw bad_input("This user is not in the team");
}

void remove_member(RequestContext& ctx, const std::string& me, const std::string& team,
                   const std::string& user) {
  check_removal(ctx.services->db, me, team, user);
  remove_from_team(*ctx.services, team, user);
}

json update_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");

  // Everything is checked before anything changes.
  std::optional<std::string> name, url;
  if (workspace::has_arg(info, "name"))
    name = workspace::checked_name(workspace::arg_text(info, "name"), "Team name");
  if (workspace::has_arg(info, "url")) {
    url = workspace::arg_text(info, "url");
    if (!is_valid_team_url(*url))
      throw bad_input(
          "The team address must be 1 to 63 lower-case letters, digits or hyphens, not "
          "starting or ending with a hyphen");
    if (db.query_one("SELECT 1 FROM teams WHERE url = ? AND id <> ?", {*url, team}))
      throw bad_input("This team address is already taken");
  }
  bool switching = workspace::has_arg(info, "user");
  if (switching && workspace::arg_text(info, "user") != me)
    throw forbidden("You can only switch your own team");
  std::optional<std::string> kick;
  if (workspace::has_arg(info, "kick")) {
    kick = workspace::arg_text(info, "kick");
    check_removal(db, me, team, *kick);
  }

  bool changed = false;
  db.transaction([&] {
    std::string now = store::iso_now();
    auto set = [&](const char* sql, store::Value value) {
      db.execute(sql, {std::move(value), now, team});
      changed = true;
    };
    if (name) set("UPDATE teams SET name = ?, updated_at = ? WHERE id = ?", *name);
    if (url) set("UPDATE teams SET url = ?, updated_at = ? WHERE id = ?", *url);
    if (workspace::sent(info, "logo"))
      set("UPDATE teams SET logo = ?, updated_at = ? WHERE id = ?",
          workspace::has_arg(info, "logo") ? store::Value(workspace::arg_text(info, "logo"))
                                           : store::Value(nullptr));
    auto flag = [](bool b) { return store::Value(static_cast<std::int64_t>(b)); };
    if (auto v = workspace::arg_bool(info, "ambientAnswers"))
      set("UPDATE teams SET ambient_answers = ?, updated_at = ? WHERE id = ?", flag(*v));
    if (auto v = workspace::arg_bool(info, "brainMention"))
      set("UPDATE teams SET brain_mention = ?, updated_at = ? WHERE id = ?", flag(*v));
    if (auto v = workspace::arg_bool(info, "reportsAi"))
      set("UPDATE teams SET reports_ai = ?, updated_at = ? WHERE id = ?", flag(*v));
    if (switching) db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {team, me});
  });
  if (changed) accounts::publish_team(*ctx.services, team);
  if (kick) remove_from_team(*ctx.services, team, *kick);
  return team_record(db, team);
}

json remove_user_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  remove_member(ctx, me, team, workspace::arg_text(info, "user"));
  return team_record(ctx.services->db, team);
}

json leave_team(const ResolveInfo& info) {
  auto& ctx = context(info);
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  remove_member(ctx, me, team, me);
  return team_record(ctx.services->db, team);
}

json configure_workspace(const ResolveInfo& info) {
  auto& ctx = context(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  const json& given = info.args.at("onboarding");
  auto row = db.query_one("SELECT onboarding FROM teams WHERE id = ?", {team});
  json stored = row ? stored_json_or(*row, "onboarding", json::object()) : json::object();
  if (!stored.is_object()) stored = json::object();
  std::string now = store::iso_now();
  if (!stored.contains("createdAt")) stored["createdAt"] = now;
  stored["updatedAt"] = now;
  for (const char* key : {"role", "teamSize"})
    if (given.contains(key) && given[key].is_string()) stored[key] = given[key];
  for (const char* key : {"workType", "currentTools", "interestedFeatures"}) {
    if (!given.contains(key) || !given[key].is_array()) continue;
    json list = json::array();
    for (const auto& v : given[key])
      if (v.is_string()) list.push_back(v);
    stored[key] = list;
  }
  for (const char* key : {"setupWorkspace", "configureWorkspace", "initialModal"})
    if (given.contains(key) && given[key].is_boolean()) stored[key] = given[key];
  db.execute("UPDATE teams SET onboarding = ?, updated_at = ? WHERE id = ?",
             {stored.dump(), now, team});
  accounts::publish_team(*ctx.services, team);
  return team_record(db, team);
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  workspace::bind_field(schema, "Mutation", "updateTeam", update_team);
  workspace::bind_field(schema, "Mutation", "removeUserTeam", remove_user_team);
  workspace::bind_field(schema, "Mutation", "leaveTeam", leave_team);
  workspace::bind_field(schema, "Mutation", "configureWorkspace", configure_workspace);
}

}  // namespace brisklane::domain::teams
