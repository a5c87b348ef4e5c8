/*
 * Team resolvers: the getTeam and getTeams queries, mutations to create, update, leave and
 * configure a team, relation fields on User and Team, and the subTeam subscription, all registered
 * in bind_resolvers. Mutations on an existing team first check membership through member_team.
 * They then write, publish the team, and answer with the freshly loaded record. check_removal
 * holds the removal rules and is shared by updateTeam's kick, removeUserTeam and leaveTeam.
 * Relation fields answer null or an empty list to viewers outside the team instead of failing.
 */
#include "domain/teams/resolvers.hpp"

#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"
#include "domain/membership.hpp"
#include "domain/record_columns.hpp"
#include "domain/teams/team_address.hpp"
#include "domain/teams/team_membership.hpp"

namespace brisklane::domain::teams {

using gql::ResolveInfo;
using namespace directory;

namespace {

// Message for every mutation that names a team the caller is not in.
constexpr const char* kNotMember = "You are not a member of this team";
constexpr const char* kLastTeam = "This is your last Team. You cannot leave your last team.";

// The team named by `arg`, which the caller must belong to.
std::string member_team(const ResolveInfo& info, const std::string& me, const char* arg) {
  // The membership check runs before the mutation reads any other argument.
  std::string team = text_arg(info, arg);
  if (!is_team_member(db_of(info), me, team)) throw forbidden(kNotMember);
  return team;
}

json team_record(store::Database& db, const std::string& team) {
  // Gives null rather than throwing when the team cannot be loaded.
  auto t = load_team(db, team);
  return t ? *t : json(nullptr);
}

json get_team(const ResolveInfo& info) {
  // Dereferences without a check, so it relies on caller_team naming a team that loads.
  return *load_team(db_of(info), caller_team(info));
}

json get_teams(const ResolveInfo& info) {
  auto& db = db_of(info);
  const std::string& me = caller_of(info);
  json out = json::array();
  for (const auto& r :
       db.query("SELECT team_id FROM team_members WHERE user_id = ? AND invited = 0 ORDER BY "
                "created_at",
                {me}))
    if (auto t = load_team(db, store::text(r, "team_id"))) out.push_back(*t);
  return out;
}

json set_team(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string name = bounded_text(text_arg(info, "name"), "Team name");
  std::string team;
  // Creating the team, setting its logo, making it the caller's current team and adding the
  // "Personal" space commit together or not at all.
  db.transaction([&] {
    team = create_team(db, name, me);
    if (given(info, "logo"))
      db.execute("UPDATE teams SET logo = ? WHERE id = ?", {text_arg(info, "logo"), team});
    db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {team, me});
    create_project(db, team, "Personal", me, true);
  });
  // Publishing comes after the commit, so subscribers are never told of a team that was rolled
  // back.
  publish_team(*ctx.services, team);
  return *load_team(db, team);
}

// Throws unless `me` may take `user` out of the team (oneself: leaving).
void check_removal(store::Database& db, const std::string& me, const std::string& team,
                   const std::string& user) {
  if (user == me) {
    // Leaving is refused while this is the caller's only active team, whatever their role.
    if (active_team_count(db, me) <= 1) throw bad_input(kLastTeam);
    return;
  }
  // Removing someone else needs ownership, which is checked before whether the target is in the
  // team at all.
  if (!is_team_owner(db, me, team)) throw forbidden("Only the team's owner can remove members");
  if (!is_team_user(db, user, team)) throw bad_input("This user is not in the team");
}

void remove_member(RequestContext& ctx, const std::string& me, const std::string& team,
                   const std::string& user) {
  check_removal(ctx.services->db, me, team, user);
  // check_removal throws on any refusal, so remove_from_team runs only for an allowed removal.
  remove_from_team(*ctx.services, team, user);
}

json update_team(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");

  // Everything is checked before anything changes.
  std::optional<std::string> name, url;
  if (given(info, "name")) name = bounded_text(text_arg(info, "name"), "Team name");
  if (given(info, "url")) {
    url = text_arg(info, "url");
    if (!is_valid_team_url(*url))
      throw bad_input(
          "The team address must be 1 to 63 lower-case letters, digits or hyphens, not "
          "starting or ending with a hyphen");
    // The address check skips this team, so sending its current address again is accepted.
    if (db.query_one("SELECT 1 FROM teams WHERE url = ? AND id <> ?", {*url, team}))
      throw bad_input("This team address is already taken");
  }
  // Sending `user` makes this team the caller's current team, and `user` may name only the caller.
  bool switching = given(info, "user");
  if (switching && text_arg(info, "user") != me)
    throw forbidden("You can only switch your own team");
  std::optional<std::string> kick;
  if (given(info, "kick")) {
    kick = text_arg(info, "kick");
    // The kick is checked here, before the transaction, but carried out only after the transaction
    // commits.
    check_removal(db, me, team, *kick);
  }

  bool changed = false;
  db.transaction([&] {
    std::string now = store::iso_now();
    // Each statement binds the value, then the time, then the team, which matches its three
    // placeholders, and marks the team as changed.
    auto set = [&](const char* sql, store::Value value) {
      db.execute(sql, {std::move(value), now, team});
      changed = true;
    };
    if (name) set("UPDATE teams SET name = ?, updated_at = ? WHERE id = ?", *name);
    if (url) set("UPDATE teams SET url = ?, updated_at = ? WHERE id = ?", *url);
    // Logo has three cases: not sent leaves it, sent as null clears it, and sent as text sets it.
    if (sent(info, "logo"))
      set("UPDATE teams SET logo = ?, updated_at = ? WHERE id = ?",
          given(info, "logo") ? store::Value(text_arg(info, "logo")) : store::Value(nullptr));
    // Booleans are stored as 0 or 1.
    auto flag = [](bool b) { return store::Value(static_cast<std::int64_t>(b)); };
    if (auto v = bool_arg(info, "ambientAnswers"))
      set("UPDATE teams SET ambient_answers = ?, updated_at = ? WHERE id = ?", flag(*v));
    if (auto v = bool_arg(info, "brainMention"))
      set("UPDATE teams SET brain_mention = ?, updated_at = ? WHERE id = ?", flag(*v));
    if (auto v = bool_arg(info, "reportsAi"))
      set("UPDATE teams SET reports_ai = ?, updated_at = ? WHERE id = ?", flag(*v));
    // Switching changes only the user row, so on its own it leaves `changed` false and publishes
    // nothing.
    if (switching) db.execute("UPDATE users SET current_team_id = ? WHERE id = ?", {team, me});
  });
  if (changed) publish_team(*ctx.services, team);
  // The kicked member is removed after the team update has committed and been published, so the
  // two do not succeed or fail together.
  if (kick) remove_from_team(*ctx.services, team, *kick);
  return team_record(db, team);
}

json remove_user_team(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  remove_member(ctx, me, team, text_arg(info, "user"));
  return team_record(ctx.services->db, team);
}

json leave_team(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  remove_member(ctx, me, team, me);
  return team_record(ctx.services->db, team);
}

json configure_workspace(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string team = member_team(info, me, "team");
  const json& onboarding = object_arg(info, "onboarding");
  // A missing row, or a stored value that is not an object, starts from an empty object.
  auto row = db.query_one("SELECT onboarding FROM teams WHERE id = ?", {team});
  json stored = row ? stored_json_or(*row, "onboarding", json::object()) : json::object();
  if (!stored.is_object()) stored = json::object();
  std::string now = store::iso_now();
  // createdAt is set on the first call only, while updatedAt changes on every call.
  if (!stored.contains("createdAt")) stored["createdAt"] = now;
  stored["updatedAt"] = now;
  // Only the listed keys are copied, each only when it has its expected type. Keys that are not
  // sent keep their stored value.
  for (const char* key : {"role", "teamSize"})
    if (onboarding.contains(key) && onboarding[key].is_string()) stored[key] = onboarding[key];
  for (const char* key : {"workType", "currentTools", "interestedFeatures"}) {
    // A sent list replaces the stored one with its non-text members dropped: ["design", 4, "ops"]
    // is stored as ["design","ops"].
    if (!onboarding.contains(key) || !onboarding[key].is_array()) continue;
    json list = json::array();
    for (const auto& v : onboarding[key])
      if (v.is_string()) list.push_back(v);
    stored[key] = list;
  }
  for (const char* key : {"setupWorkspace", "configureWorkspace", "initialModal"})
    if (onboarding.contains(key) && onboarding[key].is_boolean()) stored[key] = onboarding[key];
  db.execute("UPDATE teams SET onboarding = ?, updated_at = ? WHERE id = ?",
             {stored.dump(), now, team});
  publish_team(*ctx.services, team);
  return team_record(db, team);
}

// ---- relations ------------------------------------------------------------------------------

json user_team(const ResolveInfo& info) {
  // Returns null instead of an error when the parent has no team id, the viewer is anonymous or
  // outside that team, or the team does not load.
  auto& db = db_of(info);
  const json& team_id = info.parent.contains("_teamId") ? info.parent["_teamId"] : json(nullptr);
  if (!team_id.is_string()) return nullptr;
  std::string me = viewer_of(info);
  if (me.empty() || !is_team_member(db, me, team_id.get<std::string>())) return nullptr;
  auto team = load_team(db, team_id.get<std::string>());
  return team ? *team : json(nullptr);
}

json team_members_field(const ResolveInfo& info, bool invited) {
  auto& db = db_of(info);
  std::string me = viewer_of(info);
  std::string team = info.parent.value("id", "");
  // Anonymous viewers and non-members get an empty list. The flag is passed to team_users: false
  // for Team.users, true for Team.invited.
  if (me.empty() || !is_team_member(db, me, team)) return json::array();
  return team_users(db, team, invited, me);
}

json team_author(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer_of(info);
  const json& author = info.parent.contains("_authorId") ? info.parent["_authorId"] : json(nullptr);
  // The author is shown only to members of the team named by the parent record's own id.
  if (!author.is_string() || me.empty() || !is_team_member(db, me, info.parent.value("id", "")))
    return nullptr;
  auto user = load_user(db, author.get<std::string>(), me);
  return user ? *user : json(nullptr);
}

SubscriptionSource open_sub_team(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  // The `user` argument must be the caller, so the subscription cannot be opened on someone else's
  // behalf.
  if (args.value("user", "") != me) throw forbidden("You can only follow your own teams");
  return {"subTeam", nullptr};
}

}  // namespace

void bind_resolvers(Binder& area) {
  // Registers the subscription, then the root queries and mutations, then the relation fields. The
  // two Team list fields share one resolver and differ only in the flag.
  area.subscription("subTeam", open_sub_team);

  area.field("Query", "getTeam", get_team);
  area.field("Query", "getTeams", get_teams);
  area.field("Mutation", "setTeam", set_team);
  area.field("Mutation", "updateTeam", update_team);
  area.field("Mutation", "removeUserTeam", remove_user_team);
  area.field("Mutation", "leaveTeam", leave_team);
  area.field("Mutation", "configureWorkspace", configure_workspace);

  area.field("User", "team", user_team);
  area.field("Team", "users", [](const ResolveInfo& i) { return team_members_field(i, false); });
  area.field("Team", "invited", [](const ResolveInfo& i) { return team_members_field(i, true); });
  area.field("Team", "author", team_author);

  // Lets the engine load a Team by id through load_team; the third argument is ignored.
  area.provide("Team", [](store::Database& db, const std::string& id, const std::string&) {
    return load_team(db, id);
  });
}

}  // namespace brisklane::domain::teams
