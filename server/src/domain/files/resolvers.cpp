/*
 * Answers the file and folder list queries and binds the File and Folder types. Each list checks
 * the caller's right to the scope it names, refusing an unseen scope with the same answer as a
 * missing one, then runs one SQL query. Without a scope, the list falls back to the caller's
 * current team and the visibility condition. The nested Folder lists go through by_parent, and the
 * storage and write resolvers are bound from here as well.
 */
#include "domain/files/resolvers.hpp"

#include "domain/docs/records.hpp"
#include "domain/files/records.hpp"
#include "domain/files/storage_resolvers.hpp"
#include "domain/files/writes.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::files {

using gql::ResolveInfo;

namespace {

// Lists without a limit are still bounded so that one request stays small.
constexpr std::int64_t kMaxFiles = 1000;

// Keeps the query's order; an empty result gives an empty array, not null.
json rows_to_files(const std::vector<store::Row>& rows) {
  json list = json::array();
  for (const auto& row : rows) list.push_back(file_from_row(row));
  return list;
}

json get_files(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "limit", "offset", kMaxFiles, kMaxFiles);
  store::Value category = store::nullable(id_arg(info, "category"));
  // The category is bound twice, so a null category disables the filter. Files come newest first,
  // with rowid ordering files created at the same moment so that pages stay stable.
  const char* const kTail =
      " AND (? IS NULL OR f.category = ?) ORDER BY f.created_at DESC, f.rowid DESC LIMIT ? "
      "OFFSET ?";

  // The first scope named decides, as the client's cache matches its lists.
  if (auto folder = id_arg(info, "folder")) {
    // A task's file list travels as the task's id in `folder`.
    if (!may_see_folder(db, me, *folder) && !may_see_task(db, me, *folder))
      throw forbidden("No such folder");
    // Matching folder_id or task_id lets one query serve both a real folder and a task id sent in
    // its place.
    return rows_to_files(db.query(
        std::string("SELECT f.* FROM files f WHERE (f.folder_id = ? OR f.task_id = ?)") + kTail,
        {*folder, *folder, category, category, page.limit, page.offset}));
  }
  if (auto task = id_arg(info, "task")) {
    if (!may_see_task(db, me, *task)) throw forbidden("No such task");
    return rows_to_files(
        db.query(std::string("SELECT f.* FROM files f WHERE f.task_id = ?") + kTail,
                 {*task, category, category, page.limit, page.offset}));
  }
  if (auto privat = id_arg(info, "privat")) {
    if (!is_privat_member(db, me, *privat)) throw forbidden("No such chat");
    return rows_to_files(
        db.query(std::string("SELECT f.* FROM files f WHERE f.privat_id = ?") + kTail,
                 {*privat, category, category, page.limit, page.offset}));
  }
  if (auto project = id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw forbidden("No such space");
    // A space's own list holds its top-level files only.
    return rows_to_files(db.query(
        std::string("SELECT f.* FROM files f WHERE f.project_id = ? AND f.folder_id IS NULL AND "
                    "f.task_id IS NULL AND f.privat_id IS NULL") +
            kTail,
        {*project, category, category, page.limit, page.offset}));
  }
  // With no scope named, the list covers the caller's current team, with the user id filling
  // kVisibleFile's five placeholders. No current team gives an empty list.
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  return rows_to_files(db.query(
      std::string("SELECT f.* FROM files f WHERE f.team_id = ? AND ") + kVisibleFile + kTail,
      {*team, me, me, me, me, me, category, category, page.limit, page.offset}));
}

// Folders come oldest first, unlike files.
json get_folders(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  store::Value type = store::nullable(id_arg(info, "type"));
  const char* const kTail = " AND (? IS NULL OR f.type = ?) ORDER BY f.created_at, f.rowid";
  json list = json::array();
  auto add = [&](const std::vector<store::Row>& rows) {
    for (const auto& row : rows) list.push_back(folder_from_row(row));
    return list;
  };
  // A folder id lists that folder's direct children. A folder sent as null falls through and sets
  // top_level_only below.
  if (info.args.contains("folder")) {
    if (auto folder = id_arg(info, "folder")) {
      if (!may_see_folder(db, me, *folder)) throw forbidden("No such folder");
      return add(db.query(std::string("SELECT f.* FROM folders f WHERE f.upfolder_id = ?") + kTail,
                          {*folder, type, type}));
    }
  }
  // Example: with folder absent this is 0, and the team query returns folders at every level; with
  // folder sent as null it is 1, and only folders without a parent are returned.
  bool top_level_only = info.args.contains("folder");  // sent as null
  if (auto project = id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw forbidden("No such space");
    return add(db.query(
        std::string("SELECT f.* FROM folders f WHERE f.project_id = ? AND f.upfolder_id IS NULL") +
            kTail,
        {*project, type, type}));
  }
  auto team = current_team_of(db, me);
  if (!team) return list;
  // Folder visibility mirrors kVisibleFile without chats: the user is a space member, a member of
  // the task's space, or the author of a folder that has neither.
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

// Lists the rows linked to the parent record's id. A parent without an id yields an empty list,
// and no query is run.
json by_parent(const ResolveInfo& info, const char* sql, json (*from_row)(const store::Row&)) {
  json list = json::array();
  if (!info.parent.contains("id")) return list;
  auto& db = info.context<RequestContext>().services->db;
  for (const auto& row : db.query(sql, {info.parent["id"].get<std::string>()}))
    list.push_back(from_row(row));
  return list;
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getFiles", get_files);
  area.field("Query", "getFolders", get_folders);

  // The underscore keys named here are the ones kFileFields fills from the id columns.
  area.reference("File", "folder", "_folder", "Folder");
  area.reference("File", "author", "_author", "User");
  area.reference("File", "project", "_project", "Project");
  area.reference("File", "task", "_task", "Task");
  area.reference("File", "privat", "_privat", "Privat");
  area.reference("File", "meetingroom", "_meetingroom", "Meetingroom");

  area.reference("Folder", "upfolder", "_upfolder", "Folder");
  area.reference("Folder", "project", "_project", "Project");
  area.reference("Folder", "task", "_task", "Task");
  area.reference("Folder", "author", "_author", "User");
  // Subfolders come oldest first; files and documents come newest first.
  area.field("Folder", "downfolders", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM folders WHERE upfolder_id = ? ORDER BY created_at",
                     folder_from_row);
  });
  area.field("Folder", "files", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM files WHERE folder_id = ? ORDER BY created_at DESC",
                     file_from_row);
  });
  area.field("Folder", "walls", [](const ResolveInfo& info) {
    return by_parent(info, "SELECT * FROM walls WHERE folder_id = ? ORDER BY updated_at DESC",
                     docs::wall_from_row);
  });

  // load_file and load_folder supply records by id for these type names.
  area.provide("File", load_file);
  area.provide("Folder", load_folder);

  bind_storage_resolvers(area);
  bind_write_resolvers(area);
}

}  // namespace brisklane::domain::files
