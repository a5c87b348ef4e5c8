#include "domain/files/resolvers.hpp"

#include "domain/chats/records.hpp"
#include "domain/docs/records.hpp"
#include "domain/files/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::files {

using gql::ResolveInfo;
using reads::json;

namespace {

// Lists without a limit are still bounded so that one request stays small.
constexpr std::int64_t kMaxFiles = 1000;

bool may_see_task(store::Database& db, const std::string& me, const std::string& task) {
  auto project = tasks::project_of_task(db, task);
  return project && is_project_member(db, me, *project);
}

json rows_to_files(const std::vector<store::Row>& rows) {
  json list = json::array();
  for (const auto& row : rows) list.push_back(file_from_row(row));
  return list;
}

json get_files(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto& db = caller.db;
  const std::string& me = caller.id;
  auto page = reads::page_arg(info, "limit", "offset", kMaxFiles, kMaxFiles);
  store::Value category = store::nullable(reads::id_arg(info, "category"));
  const char* const kTail =
      " AND (? IS NULL OR f.category = ?) ORDER BY f.created_at DESC, f.rowid DESC LIMIT ? "
      "OFFSET ?";

  // The first scope named decides, as the client's cache matches its lists.
  if (auto folder = reads::id_arg(info, "folder")) {
    // A task's file list travels as the task's id in `folder`.
    if (!may_see_folder(db, me, *folder) && !may_see_task(db, me, *folder))
      throw reads::not_found("No such folder");
    return rows_to_files(db.query(
        std::string("SELECT f.* FROM files f WHERE (f.folder_id = ? OR f.task_id = ?)") + kTail,
        {*folder, *folder, category, category, page.limit, page.offset}));
  }
  if (auto task = reads::id_arg(info, "task")) {
    if (!may_see_task(db, me, *task)) throw reads::not_found("No such task");
    return rows_to_files(
        db.query(std::string("SELECT f.* FROM files f WHERE f.task_id = ?") + kTail,
                 {*task, category, category, page.limit, page.offset}));
  }
  if (auto privat = reads::id_arg(info, "privat")) {
    if (!chats::is_privat_member(db, me, *privat)) throw reads::not_found("No such chat");
    return rows_to_files(
        db.query(std::string("SELECT f.* FROM files f WHERE f.privat_id = ?") + kTail,
                 {*privat, category, category, page.limit, page.offset}));
  }
  if (auto project = reads::id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw reads::not_found("No such space");
    // A space's own list holds its top-level files only.
    return rows_to_files(db.query(
        std::string("SELECT f.* FROM files f WHERE f.project_id = ? AND f.folder_id IS NULL AND "
                    "f.task_id IS NULL AND f.privat_id IS NULL") +
            kTail,
        {*project, category, category, page.limit, page.offset}));
  }
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  return rows_to_files(db.query(
      std::string("SELECT f.* FROM files f WHERE f.team_id = ? AND ") + kVisibleFile + kTail,
      {*team, me, me, me, me, me, category, category, page.limit, page.offset}));
}

json get_folders(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto& db = caller.db;
  const std::string& me = caller.id;
  store::Value type = store::nullable(reads::id_arg(info, "type"));
  const char* const kTail = " AND (? IS NULL OR f.type = ?) ORDER BY f.created_at, f.rowid";
  json list = json::array();
  auto add = [&](const std::vector<store::Row>& rows) {
    for (const auto& row : rows) list.push_back(folder_from_row(row));
    return list;
  };
  if (info.args.contains("folder")) {
    if (auto folder = reads::id_arg(info, "folder")) {
      if (!may_see_folder(db, me, *folder)) throw reads::not_found("No such folder");
      return add(db.query(std::string("SELECT f.* FROM folders f WHERE f.upfolder_id = ?") + kTail,
                          {*folder, type, type}));
    }
  }
  bool top_level_only = info.args.contains("folder");  // sent as null
  if (auto project = reads::id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw reads::not_found("No such space");
    return add(db.query(
        std::string("SELECT f.* FROM folders f WHERE f.project_id = ? AND f.upfolder_id IS NULL") +
            kTail,
        {*project, type, type}));
  }
  auto team = current_team_of(db, me);
  if (!team) return list;
  return add(db.query(
      std::string(
          "SELECT f.* FROM folders f WHERE f.team_id = ? AND (? = 0 OR f.upfolder_id IS NULL) "
          "AND (f.project_id IN (SELECT project_id FROM project_members WHERE user_id = ?) OR "
          "f.task_id IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = "
          "t.project_id AND m.user_id = ?) OR (f.project_id IS NULL AND f.task_id IS NULL AND "
          "f.author_id = ?))") +
          kTail,
      {*team, std::int64_t{top_level_only ? 1 : 0}, me, me, me, type, type}));
}

json by_parent(const ResolveInfo& info, const char* sql, json (*from_row)(const store::Row&)) {
  json list = json::array();
  if (!info.parent.contains("id")) return list;
  auto& db = info.context<RequestContext>().services->db;
  for (const auto& row : db.query(sql, {info.parent["id"].get<std::string>()}))
    list.push_back(from_row(row));
  return list;
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getFiles", get_files);
  schema.resolve("Query", "getFolders", get_folders);

  reads::bind_reference(schema, "File", "folder", "_folder", load_folder);
  reads::bind_user_reference(schema, "File", "author", "_author");
  reads::bind_project_reference(schema, "File", "project", "_project");
  reads::bind_task_reference(schema, "File", "task", "_task");
  reads::bind_reference(schema, "File", "privat", "_privat", chats::load_privat);
  reads::bind_reference(schema, "File", "meetingroom", "_meetingroom", meetings::load_meetingroom);

  reads::bind_reference(schema, "Folder", "upfolder", "_upfolder", load_folder);
  reads::bind_project_reference(schema, "Folder", "project", "_project");
  reads::bind_task_reference(schema, "Folder", "task", "_task");
  reads::bind_user_reference(schema, "Folder", "author", "_author");
  schema.resolve("Folder", "downfolders", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM folders WHERE upfolder_id = ? ORDER BY created_at",
                     folder_from_row);
  });
  schema.resolve("Folder", "files", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM files WHERE folder_id = ? ORDER BY created_at DESC",
                     file_from_row);
  });
  schema.resolve("Folder", "walls", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM walls WHERE folder_id = ? ORDER BY updated_at DESC",
                     docs::wall_from_row);
  });
}

}  // namespace brisklane::domain::files
