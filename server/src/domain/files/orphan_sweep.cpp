#include "domain/files/orphan_sweep.hpp"

#include <string>
#include <vector>

namespace brisklane::domain::files {

namespace {

bool has_file_record(store::Database& db, const std::string& path) {
  return db.query_one("SELECT 1 FROM files WHERE location = ?", {path}).has_value();
}

// An editor's pictures ("<team>/docs/<space>/<room>/<code>") belong to the document or task
// whose room they were put into. Pictures put in before the record existed live in a
// stand-in room, so while any document or task still shows the address, it stays.
bool editor_picture_in_use(store::Database& db, const storage::ObjectKey& key) {
  const std::string& room = key.segments[3];
  if (db.query_one("SELECT 1 FROM walls WHERE id = ?", {room})) return true;
  if (db.query_one("SELECT 1 FROM tasks WHERE id = ?", {room})) return true;
  return db
      .query_one(
          "SELECT 1 FROM walls WHERE instr(description, ?1) > 0 OR instr(cover, ?1) > 0 "
          "UNION ALL SELECT 1 FROM tasks WHERE instr(description, ?1) > 0 OR "
          "instr(cover, ?1) > 0 LIMIT 1",
          {key.path})
      .has_value();
}

bool is_editor_picture(const storage::ObjectKey& key) {
  return key.segments.size() == 5 && key.segments[1] == "docs";
}

// The layouts whose objects are only ever reached through a file record: a space's files
// ("<team>/<space>/files/<code>") and what is sent into chats
// ("<team>/<privates|projects|tasks|meetingrooms>/<chat>/<code>").
bool is_recorded_file(const storage::ObjectKey& key) {
  const auto& s = key.segments;
  if (s.size() != 4) return false;
  return s[2] == "files" || s[1] == "privates" || s[1] == "projects" || s[1] == "tasks" ||
         s[1] == "meetingrooms";
}

bool orphaned(store::Database& db, const storage::ObjectKey& key) {
  if (has_file_record(db, key.path)) return false;
  if (is_editor_picture(key)) return !editor_picture_in_use(db, key);
  // Objects of any other layout were put there by something this sweep does not know of.
  return is_recorded_file(key);
}

}  // namespace

std::size_t sweep_orphaned_objects(store::Database& db, storage::ObjectStore& objects,
                                   const SweepSettings& settings) {
  // Collected first: removing while the store is being walked would disturb the walk.
  std::vector<storage::ObjectKey> candidates;
  objects.list([&](const storage::ListedObject& object) {
    if (object.stored_at > settings.now - settings.grace_seconds) return;
    if (orphaned(db, object.key)) candidates.push_back(object.key);
  });
  std::size_t removed = 0;
  for (const auto& key : candidates) {
    // Looked at once more: a record may have been made since the walk.
    if (!orphaned(db, key)) continue;
    if (objects.remove(key)) ++removed;
  }
  return removed;
}

}  // namespace brisklane::domain::files
