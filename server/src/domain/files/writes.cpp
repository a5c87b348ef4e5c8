/*
 * Handles single-record reads and the writes for files and folders, plus the team-filtered subFile
 * and subFolder subscriptions. Each write checks its arguments and the caller's right to every
 * record it touches before changing anything. It then writes the rows, publishes the new state and
 * answers by re-reading the row. Deletions remove rows first, then remove only the stored objects
 * that no remaining file record points at, since duplicates share one object.
 */
#include "domain/files/writes.hpp"

#include <cmath>

#include "domain/files/object_access.hpp"
#include "domain/files/publish.hpp"
#include "domain/files/records.hpp"
#include "domain/files/share_notices.hpp"
#include "domain/membership.hpp"
#include "storage/media_type.hpp"
#include "storage/thumbnail.hpp"

namespace brisklane::domain::files {

using gql::ResolveInfo;

namespace {

// Passed to bounded_text as the limit for both file and folder names.
constexpr std::size_t kMaxNameLength = 255;
// Upload codes must be 1 to 64 characters; an absent code counts as empty and is refused.
constexpr std::size_t kMaxCodeLength = 64;
// A thumbnail travels in every file list: a small picture, not the file again.
constexpr std::size_t kMaxThumbnailLength = 512 * 1024;

const Services& services_of(const ResolveInfo& info) {
  return *context_of(info).services;
}

std::string checked_name(const ResolveInfo& info, const char* what) {
  return bounded_text(text_arg(info, "name"), std::string(what) + " name", kMaxNameLength);
}

// False both for a missing file and for one the caller may not see, so callers refuse both with
// the same message.
bool may_see_file(store::Database& db, const std::string& me, const std::string& file) {
  return db
      .query_one(std::string("SELECT 1 FROM files f WHERE f.id = ? AND ") + kVisibleFile,
                 {file, me, me, me, me, me})
      .has_value();
}

json file_record(store::Database& db, const std::string& id) {
  auto row = db.query_one("SELECT * FROM files WHERE id = ?", {id});
  return row ? file_from_row(*row) : json(nullptr);
}

json folder_record(store::Database& db, const std::string& id) {
  auto row = db.query_one("SELECT * FROM folders WHERE id = ?", {id});
  return row ? folder_from_row(*row) : json(nullptr);
}

// A files folder the caller may see; the folder's row.
store::Row files_folder(store::Database& db, const std::string& me, const std::string& folder) {
  // Visibility is checked before the type, so a folder the caller may not see is refused like a
  // missing one. A folder of docs is refused as bad input.
  if (!may_see_folder(db, me, folder)) throw forbidden("No such folder");
  auto row = db.query_one("SELECT * FROM folders WHERE id = ?", {folder});
  if (store::text(*row, "type") != "files")
    throw bad_input("Files go into folders of files, not of documents");
  return std::move(*row);
}

// Absent or null stores NULL; any value other than media, document or story is refused.
store::Value category_value(const ResolveInfo& info) {
  auto category = id_arg(info, "category");
  if (!category) return nullptr;
  if (*category != "media" && *category != "document" && *category != "story")
    throw bad_input("The category must be media, document or story");
  return *category;
}

// Absent or null stores NULL; zero is accepted and negatives are refused.
store::Value duration_value(const ResolveInfo& info) {
  auto it = info.args.find("duration");
  if (it == info.args.end() || it->is_null()) return nullptr;
  auto seconds = it->get<std::int64_t>();
  if (seconds < 0) throw bad_input("The duration cannot be negative");
  return seconds;
}

// An empty string counts as no thumbnail. A value over 524288 characters also gives NULL, which
// lets set_file try to make a thumbnail from the stored object instead.
store::Value thumbnail_value(const ResolveInfo& info) {
  auto thumbnail = id_arg(info, "base64");
  if (!thumbnail || thumbnail->empty()) return nullptr;
  if (thumbnail->rfind("data:image/", 0) != 0)
    throw bad_input("The thumbnail must be a picture as a data address");
  // The client sends a picture whole as its own thumbnail. A large one is left out rather
  // than refused: the upload has already succeeded, and the record shows it by its address.
  if (thumbnail->size() > kMaxThumbnailLength) return nullptr;
  return *thumbnail;
}

// Removes the stored objects that no file record refers to any more.
void remove_unreferenced(storage::FileStorage& storage, store::Database& db,
                         const std::vector<std::string>& locations) {
  // A location still named by another file row is kept, and one that does not parse as an object
  // key is skipped.
  for (const auto& location : locations) {
    if (db.query_one("SELECT 1 FROM files WHERE location = ?", {location})) continue;
    storage::KeyCheck key = storage::parse_object_key(location);
    if (key.key) storage.objects->remove(*key.key);
  }
}

// ---- files ----

json get_file(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto id = id_arg(info, "file");
  if (!id) return nullptr;
  if (!may_see_file(db, me, *id)) throw forbidden("File not found");
  return file_record(db, *id);
}

// Checks the name, code, type, size and location first, then the scopes, then the team, and only
// then inserts. The new row is published and, for top-level space files, announced to the space.
json set_file(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  storage::FileStorage& storage = storage_of(info);
  std::string name = checked_name(info, "File");
  std::string code = id_arg(info, "code").value_or("");
  if (code.empty() || code.size() > kMaxCodeLength)
    throw bad_input("The upload code must be 1 to 64 characters");
  std::string type = id_arg(info, "type").value_or("");
  if (!storage::acceptable_media_type(type))
    throw bad_input("The file type is not a valid media type");
  // An absent size is 0; NaN, infinities and negatives are refused.
  double size = info.args.value("size", 0.0);
  if (!std::isfinite(size) || size < 0) throw bad_input("The size cannot be negative");

  // The record describes an object already stored, which the caller may read: an upload of
  // theirs, or the object of a file they duplicate.
  storage::KeyCheck location = storage::parse_object_key(id_arg(info, "location").value_or(""));
  if (!location.key) throw bad_input(location.error);
  std::optional<storage::StoredObject> object;
  // An object the caller may not read is reported as not stored, the same answer as for a missing
  // one.
  if (may_read_object(db, me, *location.key)) object = storage.objects->find(*location.key);
  if (!object) throw bad_input("No file is stored at this location");

  auto project = id_arg(info, "project");
  auto folder = id_arg(info, "folder");
  auto task = id_arg(info, "task");
  auto privat = id_arg(info, "privat");
  // The folder fixes the space. With project A and a folder in space B the call is refused; with
  // no project sent, project becomes the folder's space, which may be null.
  if (folder) {
    store::Row row = files_folder(db, me, *folder);
    auto folder_space = store::optional_text(row, "project_id");
    if (project && folder_space != project) throw bad_input("The folder belongs to another space");
    project = folder_space;
  }
  if (project && !is_project_member(db, me, *project)) throw forbidden("No such space");
  if (task && !may_see_task(db, me, *task)) throw forbidden("No such task");
  if (privat && !is_privat_member(db, me, *privat)) throw forbidden("No such chat");

  // The team comes from the first source that yields one: the space, the task's space, the private
  // chat, then the location's first segment. Example: a chat-only file takes the chat's team_id,
  // and a file with no scope takes its location's team.
  std::optional<std::string> team = project ? team_of_project(db, *project) : std::nullopt;
  if (!team && task) team = team_of_project(db, project_of_task(db, *task).value_or(""));
  if (!team && privat) {
    auto row = db.query_one("SELECT team_id FROM privats WHERE id = ?", {*privat});
    if (row) team = store::text(*row, "team_id");
  }
  if (!team) team = location.key->team();
  // Whichever team was chosen, the caller must belong to it.
  if (!is_team_member(db, me, *team)) throw forbidden("Not a member of this team");

  // A thumbnail sent by the client wins. Otherwise one is made from the stored object when
  // make_thumbnail returns one, else the column stays NULL.
  store::Value thumbnail = thumbnail_value(info);
  if (std::holds_alternative<std::nullptr_t>(thumbnail)) {
    if (auto made = storage::make_thumbnail(object->file, object->content_type)) thumbnail = *made;
  }

  std::string id = store::new_id();
  // url stores the object's address and location stores its key path; created_at is the time that
  // get_files orders by.
  db.execute(
      "INSERT INTO files (id, team_id, folder_id, author_id, project_id, task_id, privat_id, "
      "name, type, size, url, location, code, base64, duration, category, created_at) VALUES "
      "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, *team, store::nullable(folder), me, store::nullable(project), store::nullable(task),
       store::nullable(privat), name, type, size,
       storage::object_address(storage, location.key->path), location.key->path, code, thumbnail,
       duration_value(info), category_value(info), store::iso_now()});
  publish_file(services_of(info), id);
  notify_shared(services_of(info), id);
  return file_record(db, id);
}

json edi_file(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "file").value_or("");
  if (!may_see_file(db, me, id)) throw forbidden("File not found");

  // Checked in full before anything changes.
  std::optional<std::string> name;
  // A field is touched only when sent reports it; for folder, a sent null becomes NULL and takes
  // the file out of its folder.
  if (sent(info, "name")) name = checked_name(info, "File");
  std::optional<store::Value> folder, project;
  // A target folder must be a files folder in the file's own team. Unless project is also sent,
  // the file moves to that folder's space, or to NULL when the folder has none.
  if (sent(info, "folder")) {
    auto target = id_arg(info, "folder");
    folder = store::nullable(target);
    if (target) {
      store::Row row = files_folder(db, me, *target);
      auto here = db.query_one("SELECT team_id FROM files WHERE id = ?", {id});
      if (store::text(row, "team_id") != store::text(*here, "team_id"))
        throw forbidden("No such folder");
      if (!sent(info, "project"))
        project = store::nullable(store::optional_text(row, "project_id"));
    }
  }
  // A null project is refused. The new space must be one the caller belongs to and must be in the
  // file's team. When both folder and project are sent, this value is the one written.
  if (sent(info, "project")) {
    auto target = id_arg(info, "project");
    if (!target) throw bad_input("A file cannot leave its space without a new one");
    if (!is_project_member(db, me, *target)) throw forbidden("No such space");
    auto here = db.query_one("SELECT team_id FROM files WHERE id = ?", {id});
    if (team_of_project(db, *target) != store::text(*here, "team_id"))
      throw forbidden("No such space");
    project = *target;
  }

  // All updates run together inside one db.transaction call, after every check above has passed.
  db.transaction([&] {
    if (name) db.execute("UPDATE files SET name = ? WHERE id = ?", {*name, id});
    // A null shared leaves the flag as it is; true stores 1 and false stores 0.
    if (sent(info, "shared")) {
      const auto& shared = info.args.at("shared");
      if (!shared.is_null())
        db.execute("UPDATE files SET shared = ? WHERE id = ?",
                   {std::int64_t{shared.get<bool>() ? 1 : 0}, id});
    }
    if (folder) db.execute("UPDATE files SET folder_id = ? WHERE id = ?", {*folder, id});
    if (project) db.execute("UPDATE files SET project_id = ? WHERE id = ?", {*project, id});
  });
  publish_file(services_of(info), id);
  return file_record(db, id);
}

json del_file(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  storage::FileStorage& storage = storage_of(info);
  std::string id = id_arg(info, "file").value_or("");
  if (!may_see_file(db, me, id)) throw forbidden("File not found");
  // The location is read before the row goes, since afterwards nothing names it.
  auto row = db.query_one("SELECT location FROM files WHERE id = ?", {id});
  std::string location = store::text(*row, "location");
  db.execute("DELETE FROM files WHERE id = ?", {id});
  // Duplicates share one stored object: it goes with the last record that refers to it.
  remove_unreferenced(storage, db, {location});
  return json{{"__typename", "File"}, {"id", id}};
}

// ---- folders ----

json get_folder(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto id = id_arg(info, "folder");
  if (!id) return nullptr;
  if (!may_see_folder(db, me, *id)) throw forbidden("No such folder");
  return folder_record(db, *id);
}

json set_folder(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string name = checked_name(info, "Folder");
  std::string project = id_arg(info, "project").value_or("");
  // An absent project becomes the empty string and fails this membership check.
  if (!is_project_member(db, me, project)) throw forbidden("No such space");
  // An absent type means files; only files and docs are accepted.
  std::string type = id_arg(info, "type").value_or("files");
  if (type != "files" && type != "docs") throw bad_input("A folder holds files or docs");
  std::int64_t level = 0;
  auto parent = id_arg(info, "folder");
  // A parent must be visible, in the same space and of the same kind. The new folder sits one
  // level below it: a parent at level 2 gives 3, and no parent gives 0.
  if (parent) {
    if (!may_see_folder(db, me, *parent)) throw forbidden("No such folder");
    auto row = db.query_one("SELECT * FROM folders WHERE id = ?", {*parent});
    if (store::optional_text(*row, "project_id") != project || store::text(*row, "type") != type)
      throw bad_input("A folder goes inside a folder of the same space and kind");
    level = store::integer(*row, "level") + 1;
  }
  auto task = id_arg(info, "task");
  // A task must belong to the same space; a missing task has no project and is refused too.
  if (task && project_of_task(db, *task) != project) throw forbidden("No such task");
  std::string id = store::new_id();
  std::string now = store::iso_now();
  // team_id comes from the space, or is the empty string when no team is found.
  db.execute(
      "INSERT INTO folders (id, team_id, project_id, task_id, upfolder_id, author_id, name, type, "
      "level, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, team_of_project(db, project).value_or(""), project, store::nullable(task),
       store::nullable(parent), me, name, type, level, now, now});
  publish_folder(services_of(info), id);
  return folder_record(db, id);
}

json edi_folder(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // A name is required on every call, and updated_at is refreshed each time.
  std::string name = checked_name(info, "Folder");
  std::string id = id_arg(info, "folder").value_or("");
  if (!may_see_folder(db, me, id)) throw forbidden("No such folder");
  db.execute("UPDATE folders SET name = ?, updated_at = ? WHERE id = ?",
             {name, store::iso_now(), id});
  publish_folder(services_of(info), id);
  return folder_record(db, id);
}

// The folder and every folder below it.
constexpr const char* kInside =
    "WITH RECURSIVE inside(id) AS (SELECT ? UNION SELECT f.id FROM folders f JOIN inside i ON "
    "f.upfolder_id = i.id) ";

json del_folder(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "folder").value_or("");
  if (!may_see_folder(db, me, id)) throw forbidden("No such folder");
  // Distinct locations are gathered before the files are deleted, since afterwards nothing names
  // them.
  std::vector<std::string> locations;
  db.transaction([&] {
    // A folder of files goes with the files it holds, as the deletion dialog tells the user.
    for (const auto& row :
         db.query(std::string(kInside) + "SELECT DISTINCT location FROM files WHERE folder_id IN "
                                         "(SELECT id FROM inside) AND location IS NOT NULL",
                  {id}))
      locations.push_back(store::text(row, "location"));
    // Deletes the files of this folder and of every folder below it, found through kInside seeded
    // with this id.
    db.execute(
        std::string(kInside) + "DELETE FROM files WHERE folder_id IN (SELECT id FROM inside)",
        {id});
    // Documents are edited together and kept: they move to the top level of their space.
    db.execute(std::string(kInside) +
                   "UPDATE walls SET folder_id = NULL WHERE folder_id IN (SELECT id FROM inside)",
               {id});
    db.execute("DELETE FROM folders WHERE id = ?", {id});
  });
  // Objects are removed after the transaction, and only those no remaining record uses. With no
  // locations, storage_of is never called, so a folder without files can be deleted on a service
  // without storage.
  if (!locations.empty()) remove_unreferenced(storage_of(info), db, locations);
  return json{{"__typename", "Folder"}, {"id", id}};
}

// The caller must belong to the team argument, where an absent team means the empty string. The
// filter then passes only events whose team_id is that team.
SubscriptionSource team_topic(RequestContext& ctx, const json& args, const char* topic) {
  const std::string& me = require_user(ctx);
  std::string team = args.value("team", "");
  if (!is_team_member(ctx.services->db, me, team)) throw forbidden("Not a member of this team");
  return {topic, [team](const pubsub::Event& e) { return e.team_id == team; }};
}

}  // namespace

void bind_write_resolvers(Binder& area) {
  area.field("Query", "getFile", get_file);
  area.field("Query", "getFolder", get_folder);
  area.field("Mutation", "setFile", set_file);
  area.field("Mutation", "ediFile", edi_file);
  area.field("Mutation", "delFile", del_file);
  area.field("Mutation", "setFolder", set_folder);
  area.field("Mutation", "ediFolder", edi_folder);
  area.field("Mutation", "delFolder", del_folder);
  area.subscription("subFile", [](RequestContext& ctx, const json& args) {
    return team_topic(ctx, args, "subFile");
  });
  area.subscription("subFolder", [](RequestContext& ctx, const json& args) {
    return team_topic(ctx, args, "subFolder");
  });
}

}  // namespace brisklane::domain::files
