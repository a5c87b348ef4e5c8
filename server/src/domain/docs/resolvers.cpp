#include "domain/docs/resolvers.hpp"

#include "domain/docs/records.hpp"
#include "domain/files/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"

namespace brisklane::domain::docs {

using gql::ResolveInfo;
using reads::json;

namespace {

constexpr std::int64_t kMaxWalls = 1000;

const char* const kOrderAndPage = " ORDER BY w.updated_at DESC, w.rowid DESC LIMIT ? OFFSET ?";

json get_walls(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto& db = caller.db;
  const std::string& me = caller.id;
  auto page = reads::page_arg(info, "limit", "offset", kMaxWalls, kMaxWalls);
  std::vector<store::Row> rows;
  if (auto folder = reads::id_arg(info, "folder")) {
    if (!files::may_see_folder(db, me, *folder)) throw reads::not_found("No such folder");
    rows = db.query(std::string("SELECT w.* FROM walls w WHERE w.folder_id = ?") + kOrderAndPage,
                    {*folder, page.limit, page.offset});
  } else if (auto project = reads::id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw reads::not_found("No such space");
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

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getWalls", get_walls);
  reads::bind_project_reference(schema, "Wall", "project", "_project");
  reads::bind_reference(schema, "Wall", "folder", "_folder", files::load_folder);
  reads::bind_task_reference(schema, "Wall", "task", "_task");
  reads::bind_user_reference(schema, "Wall", "author", "_author");
}

}  // namespace brisklane::domain::docs
