/*
 * GraphQL resolvers for spaces (stored as projects): listing, creating, editing, leaving and
 * reordering them, plus the per-viewer position, members and unread fields. Each mutation
 * validates every argument before opening a transaction, so refused input writes nothing. Writes
 * happen inside db.transaction, and publish_* calls run after it so listeners read committed rows.
 * When members are removed or someone leaves, the space is also published before the change so
 * those losing it still receive the event.
 */
#include "domain/spaces/resolvers.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "domain/directory/publish.hpp"
#include "domain/directory/records.hpp"
#include "domain/directory/space_rules.hpp"
#include "domain/invitations/invite.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::spaces {

using gql::ResolveInfo;
using namespace directory;

namespace {

// The same message covers a missing space and one the caller is not in, so the two cannot be told
// apart.
constexpr const char* kNoSuchSpace = "No such space";
constexpr std::size_t kMaxLogoBytes = 2 * 1024 * 1024;

// The space, which the caller must belong to; a stranger learns nothing about it.
SpaceFacts member_space(store::Database& db, const std::string& me, const std::string& id) {
  auto space = space_facts(db, id);
  if (!space || !is_project_member(db, me, id)) throw forbidden(kNoSuchSpace);
  return *space;
}

// Entries that are not objects with a string email are skipped silently. An email that normalises
// to empty refuses the whole request. Duplicates after normalising are kept once, in first-seen
// order.
std::vector<std::string> new_emails(const ResolveInfo& info) {
  std::vector<std::string> out;
  if (!given(info, "newusers") || !info.args.at("newusers").is_array()) return out;
  for (const auto& e : info.args.at("newusers")) {
    if (!e.is_object() || !e.contains("email") || !e["email"].is_string()) continue;
    std::string email = invitations::normalised_email(e["email"].get<std::string>());
    if (email.empty()) throw bad_input("Email invalid");
    if (std::find(out.begin(), out.end(), email) == out.end()) out.push_back(email);
  }
  return out;
}

// Stops at the first user not in the team, so none of the list is used.
void check_team_users(store::Database& db, const std::vector<std::string>& users,
                      const std::string& team) {
  for (const auto& u : users)
    if (!is_team_user(db, u, team)) throw bad_input("This user is not in the team");
}

// Absent means "leave the logo alone"; a given logo larger than 2 MiB is refused.
std::optional<std::string> checked_logo(const ResolveInfo& info) {
  if (!given(info, "logo")) return std::nullopt;
  std::string logo = text_arg(info, "logo");
  if (logo.size() > kMaxLogoBytes) throw bad_input("The space picture is too large");
  return logo;
}

struct Invited {
  std::vector<std::string> users;  // whose records changed for the team
  bool team_changed = false;       // the team's member list changed
};

// An invitee counts in users only when newly in the team. The team's list changes only when such a
// newcomer is also registered.
Invited invite_all(RequestContext& ctx, const std::string& me, const std::string& team,
                   const std::string& space, const std::vector<std::string>& emails) {
  Invited out;
  for (const auto& email : emails) {
    auto invitee = invitations::invite_by_email(ctx, me, team, space, email);
    if (invitee.newly_in_team) out.users.push_back(invitee.user_id);
    if (invitee.newly_in_team && invitee.registered) out.team_changed = true;
  }
  return out;
}

void publish_invited(const Services& s, const std::string& team, const Invited& invited) {
  for (const auto& u : invited.users) publish_user(s, u);
  if (invited.team_changed) publish_team(s, team);
}

// Gives JSON null when load_project finds nothing for this caller.
json space_record(store::Database& db, const std::string& id, const std::string& me) {
  auto p = load_project(db, id, me);
  return p ? *p : json(nullptr);
}

json set_project(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  std::string team = caller_team(info);
  std::string name = bounded_text(text_arg(info, "name"), "Space name");
  auto users = id_list_arg(info, "users");
  check_team_users(db, users, team);
  auto emails = new_emails(info);
  auto logo = checked_logo(info);
  // The colour is applied below only when it is non-empty and at most 32 bytes; otherwise it is
  // ignored without an error.
  std::string color = text_arg(info, "color");

  std::string id;
  Invited invited;
  // Creation, members and invitations commit together; if any step throws, the new space does not
  // exist.
  db.transaction([&] {
    id = create_project(db, team, name, me, false);
    if (logo) db.execute("UPDATE projects SET logo = ? WHERE id = ?", {*logo, id});
    if (!color.empty() && color.size() <= 32)
      db.execute("UPDATE projects SET color = ? WHERE id = ?", {color, id});
    for (const auto& u : users) add_project_member(db, id, u);
    invited = invite_all(ctx, me, team, id, emails);
  });
  publish_invited(*ctx.services, team, invited);
  publish_project(*ctx.services, id);
  return space_record(db, id, me);
}

// Treats the users argument as the whole wanted member list and applies the difference from the
// current members. Emails are invited on top of that.
json edi_project(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  SpaceFacts space = member_space(db, me, text_arg(info, "id"));

  std::optional<std::string> name;
  if (given(info, "name")) name = bounded_text(text_arg(info, "name"), "Space name");
  auto logo = checked_logo(info);
  auto emails = new_emails(info);
  bool members_given = given(info, "users");
  auto wanted = id_list_arg(info, "users");

  std::vector<std::string> added, removed;
  // Without a users argument, membership is left untouched even if the list would be empty.
  if (members_given) {
    std::set<std::string> want(wanted.begin(), wanted.end());
    for (const auto& r :
         db.query("SELECT m.user_id, u.is_auth FROM project_members m JOIN users u ON u.id = "
                  "m.user_id WHERE m.project_id = ?",
                  {space.id})) {
      std::string u = store::text(r, "user_id");
      // People still to register are shown apart from the selection; leaving them out of
      // it does not withdraw their invitation.
      if (!want.contains(u) && store::boolean(r, "is_auth")) removed.push_back(u);
      // Erasing every current member leaves only newcomers in want. For example, members {a, b, c
      // unregistered} with wanted {b, d} give removed {a} and added {d}, and c stays.
      want.erase(u);
    }
    added.assign(want.begin(), want.end());
  }
  // A personal space refuses any membership change, including inviting by email.
  if (space.personal && (!added.empty() || !removed.empty() || !emails.empty()))
    throw bad_input("Your personal space cannot be shared");
  check_team_users(db, added, space.team_id);
  // Taking only yourself out needs no permission; removing anyone else goes through
  // may_remove_members.
  bool removes_others =
      std::any_of(removed.begin(), removed.end(), [&](const auto& u) { return u != me; });
  if (removes_others && !may_remove_members(db, me, space))
    throw forbidden("Only the space's creator can remove members");
  if (members_given && !removed.empty()) {
    auto count =
        db.query_one("SELECT COUNT(*) AS n FROM project_members WHERE project_id = ?", {space.id});
    // For example, 2 members with 2 removed and 1 email invited leaves 1, which is allowed; 2
    // removed and nothing added leaves 0, which is refused.
    auto left = store::integer(*count, "n") - static_cast<std::int64_t>(removed.size()) +
                static_cast<std::int64_t>(added.size() + emails.size());
    if (left <= 0) throw bad_input("A space needs at least one member");
  }

  // Those about to lose the space are reached while they still belong to it.
  if (!removed.empty()) publish_project(*ctx.services, space.id);

  Invited invited;
  db.transaction([&] {
    std::string now = store::iso_now();
    if (name)
      db.execute("UPDATE projects SET name = ?, updated_at = ? WHERE id = ?",
                 {*name, now, space.id});
    // When logo was sent but checked_logo produced nothing, the column is set to NULL, which
    // clears the picture.
    if (sent(info, "logo"))
      db.execute("UPDATE projects SET logo = ?, updated_at = ? WHERE id = ?",
                 {logo ? store::Value(*logo) : store::Value(nullptr), now, space.id});
    for (const auto& u : removed)
      db.execute("DELETE FROM project_members WHERE project_id = ? AND user_id = ?", {space.id, u});
    for (const auto& u : added) add_project_member(db, space.id, u);
    invited = invite_all(ctx, me, space.team_id, space.id, emails);
  });
  publish_invited(*ctx.services, space.team_id, invited);
  publish_project(*ctx.services, space.id);
  return space_record(db, space.id, me);
}

// Leaves the space for the caller. The space row itself is deleted once nobody remains.
json del_project(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  SpaceFacts space = member_space(db, me, text_arg(info, "project"));
  if (space.personal) throw bad_input("Your personal space cannot be left or deleted");

  // Published before the leaver's membership row goes, while they can still be reached.
  publish_project(*ctx.services, space.id);
  db.transaction([&] {
    db.execute("DELETE FROM project_members WHERE project_id = ? AND user_id = ?", {space.id, me});
    // The last one out takes the space with them: nobody could reach it any more.
    auto rest =
        db.query_one("SELECT 1 FROM project_members WHERE project_id = ? LIMIT 1", {space.id});
    if (!rest) db.execute("DELETE FROM projects WHERE id = ?", {space.id});
  });
  // Only the typename and id are returned because the space row may have just been deleted.
  return {{"__typename", "Project"}, {"id", space.id}};
}

json update_space_position(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string me = require_user(ctx);
  SpaceFacts space = member_space(db, me, text_arg(info, "project"));
  const json& p = info.args.at("position");
  // A non-number becomes NaN so that one finiteness test refuses both it and infinities.
  double position = p.is_number() ? p.get<double>() : std::nan("");
  if (!std::isfinite(position)) throw bad_input("Position must be a number");
  db.execute("UPDATE project_members SET position = ? WHERE project_id = ? AND user_id = ?",
             {position, space.id, me});
  // The order is the caller's own: only their other sessions need to hear of it.
  publish_project_to_member(*ctx.services, space.id, me);
  return true;
}

// Each member orders the sidebar for themselves, so the position read is the viewer's own;
// live events, built for no one in particular, get it this way too.
json project_position(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  const json& parent = info.parent;
  // Space lists built for the viewer carry the viewer's position already.
  auto built_for = parent.find("_positionFor");
  // True only when the parent was built for this exact signed-in user.
  bool viewers_own = ctx.user_id && built_for != parent.end() && built_for->is_string() &&
                     built_for->get_ref<const std::string&>() == *ctx.user_id;
  if (ctx.user_id && !viewers_own) {
    std::string id = parent.value("id", "");
    auto row = id.empty() ? std::nullopt
                          : ctx.services->db.query_one(
                                "SELECT m.position FROM project_members m WHERE m.project_id = ? "
                                "AND m.user_id = ? AND m.position IS NOT NULL",
                                {id, *ctx.user_id});
    // A member with no stored position (NULL) falls through to the parent's value.
    if (row) return store::real(*row, "position");
  }
  // A missing position gives null instead of an error.
  return parent.contains("position") ? parent["position"] : json(nullptr);
}

json get_projects(const ResolveInfo& info) {
  std::string team = caller_team(info);
  return member_projects(db_of(info), team, caller_of(info));
}

// Non-members and anonymous viewers get an empty list, so a space's people are never shown to
// outsiders.
json project_users_field(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer_of(info);
  // Lists load members for every space at once, already limited to the viewer's own spaces.
  if (info.parent.contains("_users") && !me.empty())
    return gql::borrow(info, info.parent["_users"]);
  std::string project = info.parent.value("id", "");
  if (me.empty() || !is_project_member(db, me, project)) return json::array();
  return project_users(db, project, me);
}

json project_unread(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer_of(info);
  // List queries that already counted unread messages for this viewer skip the query.
  if (info.parent.contains("_unreadCounted") && !me.empty()) return info.parent["unread"];
  std::string project = info.parent.value("id", "");
  // Counts top-level messages by others that are newer than the viewer's last visit. Without a
  // membership row, COALESCE compares with '', so every message with a non-empty created_at
  // counts.
  auto row = db.query_one(
      "SELECT COUNT(*) AS n FROM messages m LEFT JOIN project_members pm ON pm.project_id = "
      "m.project_id AND pm.user_id = ? WHERE m.project_id = ? AND m.parent_id IS NULL AND "
      "(m.author_id IS NULL OR m.author_id <> ?) AND m.created_at > COALESCE(pm.last_viewed, '')",
      {me, project, me});
  return row ? store::integer(*row, "n") : 0;
}

// Only a signed-in user may subscribe; the source carries no filter value.
SubscriptionSource open_sub_project(RequestContext& ctx, const json&) {
  require_user(ctx);
  return {"subProject", nullptr};
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.subscription("subProject", open_sub_project);

  area.field("Query", "getProjects", get_projects);
  area.field("Mutation", "setProject", set_project);
  area.field("Mutation", "ediProject", edi_project);
  area.field("Mutation", "delProject", del_project);
  area.field("Mutation", "updateSpacePosition", update_space_position);
  area.field("Project", "position", project_position);
  area.field("Project", "users", project_users_field);
  area.field("Project", "unread", project_unread);

  // Lets other areas resolve Project references through load_project.
  area.provide("Project", load_project);
}

}  // namespace brisklane::domain::spaces
