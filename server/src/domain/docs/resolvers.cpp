/*
 * Answers the document queries and the subDoc subscription, and binds them with the writes from
 * writes.cpp into the docs area. Each reader fetches rows, checks access first (folder visibility,
 * space membership or may_see_wall), then shapes the rows through wall_from_row or
 * public_wall_from_row. getWorkspace and getTeamData also serve visitors, so what they return
 * comes only from field tables that carry no ids. The subscription admits members of the named
 * team and keeps that team's events.
 */
#include "domain/docs/resolvers.hpp"

#include "domain/docs/records.hpp"
#include "domain/docs/writes.hpp"
#include "domain/membership.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::docs {

using gql::ResolveInfo;

namespace {

// Passed to page_arg as both of its bounds.
constexpr std::int64_t kMaxWalls = 1000;

// Newest change first; rowid breaks ties between equal timestamps so that pages taken with OFFSET
// neither repeat nor skip rows.
const char* const kOrderAndPage = " ORDER BY w.updated_at DESC, w.rowid DESC LIMIT ? OFFSET ?";

json get_walls(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "limit", "offset", kMaxWalls, kMaxWalls);
  std::vector<store::Row> rows;
  // A folder argument wins over a project argument; with neither, the list covers the caller's
  // current team.
  if (auto folder = id_arg(info, "folder")) {
    if (!may_see_folder(db, me, *folder)) throw forbidden("No such folder");
    rows = db.query(std::string("SELECT w.* FROM walls w WHERE w.folder_id = ?") + kOrderAndPage,
                    {*folder, page.limit, page.offset});
  } else if (auto project = id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw forbidden("No such space");
    // A space's list holds the documents outside its folders.
    rows = db.query(
        std::string("SELECT w.* FROM walls w WHERE w.project_id = ? AND w.folder_id IS NULL") +
            kOrderAndPage,
        {*project, page.limit, page.offset});
  } else {
    // A caller with no current team gets an empty list, not an error.
    auto team = current_team_of(db, me);
    if (!team) return json::array();
    // Documents of the spaces the caller belongs to plus the caller's own documents outside any
    // space, the same rule may_see_wall applies to a single row.
    rows = db.query(
        std::string("SELECT w.* FROM walls w WHERE w.team_id = ? AND (w.project_id IN (SELECT "
                    "project_id FROM project_members WHERE user_id = ?) OR (w.project_id IS "
                    "NULL AND w.author_id = ?))") +
            kOrderAndPage,
        {*team, me, me, page.limit, page.offset});
  }
  json list = json::array();
  for (const auto& row : rows) list.push_back(wall_from_row(row));
  return list;
}

json get_wall(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // A missing id becomes an empty string, which matches no row; unknown and hidden documents raise
  // the same error, so the answer does not tell whether the document exists.
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {id_arg(info, "id").value_or("")});
  if (!row || !may_see_wall(db, me, *row)) throw forbidden("No such document");
  return wall_from_row(*row);
}

// The public page, open to visitors: a shared document's readable members; an unshared one
// says only that it is not shared; an unknown one is null.
json get_workspace(const ResolveInfo& info) {
  auto row = db_of(info).query_one("SELECT * FROM walls WHERE id = ?",
                                   {id_arg(info, "workspace").value_or("")});
  if (!row) return nullptr;
  if (store::integer(*row, "shared") != 0) return public_wall_from_row(*row);
  return json{{"__typename", "Wall"}, {"shared", false}};
}

constexpr RecordField kTeamFaceFields[] = {
    {"__typename", "Team", field::Constant},
    {"name", "name", field::TextOrNull},
    {"logo", "logo", field::TextOrNull},
};
static_assert(has_unique_names(kTeamFaceFields));

// The name and logo of the team behind a public page (a shared document or file), or behind a
// record the caller may see. Only those two members: a visitor learns nothing else of the team.
json get_team_data(const ResolveInfo& info) {
  auto& db = db_of(info);
  std::string me = viewer_of(info);
  std::optional<std::string> team;
  // Only the first of doc, file and meetingroom that is sent counts. A document opens when it is
  // shared or the caller may see it; may_see_wall refuses an empty viewer, so a visitor reaches
  // only shared documents.
  if (auto doc = id_arg(info, "doc")) {
    auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {*doc});
    if (row && (store::integer(*row, "shared") != 0 || may_see_wall(db, me, *row)))
      team = store::text(*row, "team_id");
  } else if (auto file = id_arg(info, "file")) {
    auto row = db.query_one("SELECT team_id, shared FROM files WHERE id = ?", {*file});
    // A file opens when it is shared or the caller belongs to its team; the empty check keeps
    // visitors out before any membership query.
    if (row && (store::integer(*row, "shared") != 0 ||
                (!me.empty() && is_team_member(db, me, store::text(*row, "team_id")))))
      team = store::text(*row, "team_id");
  } else if (auto room = id_arg(info, "meetingroom")) {
    auto row = db.query_one("SELECT team_id FROM meetingrooms WHERE id = ?", {*room});
    // Meeting rooms have no shared state, so only a signed-in caller who may see the room gets its
    // team.
    if (row && !me.empty() && may_see_meetingroom(db, me, *room))
      team = store::text(*row, "team_id");
  }
  // Any failed check leaves the team unset and the answer is null, the same as for an unknown id.
  if (!team) return nullptr;
  auto row = db.query_one("SELECT name, logo FROM teams WHERE id = ?", {*team});
  if (!row) return nullptr;
  return record_from_row(kTeamFaceFields, *row);
}

SubscriptionSource open_sub_doc(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  std::string team = args.value("team", "");
  if (!is_team_member(ctx.services->db, me, team)) throw forbidden("Not a member of this team");
  // The team is captured by value so the filter outlives this call; the filter compares nothing
  // but the team id.
  return {"subDoc", [team](const pubsub::Event& e) { return e.team_id == team; }};
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.subscription("subDoc", open_sub_doc);
  area.field("Query", "getWalls", get_walls);
  area.field("Query", "getWall", get_wall);
  area.field("Query", "getWorkspace", get_workspace);
  area.field("Query", "getTeamData", get_team_data);
  area.field("Mutation", "setWorkspace", set_workspace);
  area.field("Mutation", "updateWall", update_wall);
  area.field("Mutation", "delWorkspace", del_workspace);
  // Each reference follows the underscore key that wall_from_row writes, resolving it to a record
  // of the named type.
  area.reference("Wall", "project", "_project", "Project");
  area.reference("Wall", "folder", "_folder", "Folder");
  area.reference("Wall", "task", "_task", "Task");
  area.reference("Wall", "author", "_author", "User");

  // Lets other areas turn a Wall id into its record through load_wall.
  area.provide("Wall", load_wall);
}

}  // namespace brisklane::domain::docs
