#include "domain/docs/resolvers.hpp"

#include "domain/docs/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::docs {

using gql::ResolveInfo;

namespace {

constexpr std::int64_t kMaxWalls = 1000;

const char* const kOrderAndPage = " ORDER BY w.updated_at DESC, w.rowid DESC LIMIT ? OFFSET ?";

json get_walls(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "limit", "offset", kMaxWalls, kMaxWalls);
  std::vector<store::Row> rows;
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
    auto team = current_team_of(db, me);
    if (!team) return json::array();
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

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getWalls", get_walls);
  area.reference("Wall", "project", "_project", "Project");
  area.reference("Wall", "folder", "_folder", "Folder");
  area.reference("Wall", "task", "_task", "Task");
  area.reference("Wall", "author", "_author", "User");

  area.provide("Wall", load_wall);
}

}  // namespace brisklane::domain::docs
