#include "domain/files/records.hpp"

namespace brisklane::domain::files {

const char* const kVisibleFile =
    "(f.project_id IN (SELECT project_id FROM project_members WHERE user_id = ?) OR f.task_id "
    "IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = t.project_id AND "
    "m.user_id = ?) OR f.privat_id IN (SELECT privat_id FROM privat_members WHERE user_id = ?) "
    "OR f.meetingroom_id IN (SELECT meetingroom_id FROM meetingroom_users WHERE user_id = ?) OR "
    "(f.project_id IS NULL AND f.task_id IS NULL AND f.privat_id IS NULL AND f.meetingroom_id "
    "IS NULL AND f.author_id = ?))";

bool may_see_folder(store::Database& db, const std::string& user_id, const std::string& folder_id) {
  return db
      .query_one(
          "SELECT 1 FROM folders f WHERE f.id = ? AND (f.project_id IN (SELECT project_id FROM "
          "project_members WHERE user_id = ?) OR f.task_id IN (SELECT t.id FROM tasks t JOIN "
          "project_members m ON m.project_id = t.project_id AND m.user_id = ?) OR "
          "(f.project_id IS NULL AND f.task_id IS NULL AND f.author_id = ?))",
          {folder_id, user_id, user_id, user_id})
      .has_value();
}

json file_from_row(const store::Row& row) {
  json f = json::object();
  f["__typename"] = "File";
  f["id"] = store::text(row, "id");
  f["name"] = text_or_null(row, "name");
  f["type"] = text_or_null(row, "type");
  f["size"] = real_or_null(row, "size");
  f["url"] = text_or_null(row, "url");
  f["location"] = text_or_null(row, "location");
  f["code"] = text_or_null(row, "code");
  f["base64"] = text_or_null(row, "base64");
  f["duration"] = integer_or_null(row, "duration");
  f["category"] = text_or_null(row, "category");
  f["shared"] = flag(row, "shared");
  f["createdAt"] = text_or_null(row, "created_at");
  f["_folder"] = text_or_null(row, "folder_id");
  f["_author"] = text_or_null(row, "author_id");
  f["_project"] = text_or_null(row, "project_id");
  f["_task"] = text_or_null(row, "task_id");
  f["_privat"] = text_or_null(row, "privat_id");
  f["_meetingroom"] = text_or_null(row, "meetingroom_id");
  return f;
}

json folder_from_row(const store::Row& row) {
  json f = json::object();
  f["__typename"] = "Folder";
  f["id"] = store::text(row, "id");
  f["name"] = text_or_null(row, "name");
  f["type"] = text_or_null(row, "type");
  f["category"] = text_or_null(row, "category");
  f["level"] = store::integer(row, "level");
  f["createdAt"] = text_or_null(row, "created_at");
  f["updatedAt"] = text_or_null(row, "updated_at");
  f["_upfolder"] = text_or_null(row, "upfolder_id");
  f["_project"] = text_or_null(row, "project_id");
  f["_task"] = text_or_null(row, "task_id");
  f["_author"] = text_or_null(row, "author_id");
  return f;
}

std::optional<json> load_file(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM files WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return file_from_row(*row);
}

std::optional<json> load_folder(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM folders WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return folder_from_row(*row);
}

}  // namespace brisklane::domain::files
