/*
 * Maps file and folder rows to the JSON records the API returns, through the field tables given to
 * record_from_row. It also holds the SQL condition that decides which files a user may see. The
 * load functions fetch one row by id and run it through the same mapping.
 */
#include "domain/files/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::files {

// A file is visible through its space, its task's space, its private chat or its meeting room when
// the user belongs to that scope. A file with none of those four set is visible only to its
// author. All five placeholders take the user id, in that order.
const char* const kVisibleFile =
    "(f.project_id IN (SELECT project_id FROM project_members WHERE user_id = ?) OR f.task_id "
    "IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = t.project_id AND "
    "m.user_id = ?) OR f.privat_id IN (SELECT privat_id FROM privat_members WHERE user_id = ?) "
    "OR f.meetingroom_id IN (SELECT meetingroom_id FROM meetingroom_users WHERE user_id = ?) OR "
    "(f.project_id IS NULL AND f.task_id IS NULL AND f.privat_id IS NULL AND f.meetingroom_id "
    "IS NULL AND f.author_id = ?))";

// Keys starting with an underscore carry the raw ids of related records; __typename is a constant
// rather than a column.
constexpr RecordField kFileFields[] = {
    {"__typename", "File", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"size", "size", field::RealOrNull},
    {"url", "url", field::TextOrNull},
    {"location", "location", field::TextOrNull},
    {"code", "code", field::TextOrNull},
    {"base64", "base64", field::TextOrNull},
    {"duration", "duration", field::IntegerOrNull},
    {"category", "category", field::TextOrNull},
    {"shared", "shared", field::Flag},
    {"createdAt", "created_at", field::TextOrNull},
    {"_folder", "folder_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_privat", "privat_id", field::TextOrNull},
    {"_meetingroom", "meetingroom_id", field::TextOrNull},
};
// A repeated output name in the table fails the build here.
static_assert(has_unique_names(kFileFields));

constexpr RecordField kFolderFields[] = {
    {"__typename", "Folder", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"category", "category", field::TextOrNull},
    {"level", "level", field::Integer},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"_upfolder", "upfolder_id", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
};
static_assert(has_unique_names(kFolderFields));

json file_from_row(const store::Row& row) {
  return record_from_row(kFileFields, row);
}

json folder_from_row(const store::Row& row) {
  return record_from_row(kFolderFields, row);
}

// Looks the row up by id alone and does not read the unnamed third argument; a missing row gives
// nullopt.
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
