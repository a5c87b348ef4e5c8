/*
 * Storage helpers the task operations share, each a direct query on the database handle passed in:
 * finding a space's first column, checking client ids, numbering tasks, keeping completed_at in
 * step with the column, checking access and copying a task. copy_task builds on next_id_code and
 * sync_completion. None of these opens a transaction, so callers wrap them in one when several
 * writes must land together.
 */
#include "domain/tasks/task_store.hpp"

#include <cctype>

#include "domain/membership.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

namespace {
// Upper bound in bytes on ids made by clients, checked by client_id_ok.
constexpr std::size_t kMaxIdLength = 64;
}  // namespace

std::optional<std::string> first_state(store::Database& db, const std::string& project_id) {
  // Columns with equal position fall back to rowid, so the earlier-created one wins.
  auto row = db.query_one(
      "SELECT id FROM state_types WHERE project_id = ? ORDER BY position, rowid LIMIT 1",
      {project_id});
  if (!row) return std::nullopt;
  return store::text(*row, "id");
}

bool client_id_ok(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // Each byte is read as unsigned char, so isalnum never gets a negative value; in the default C
  // locale, bytes outside ASCII fail the test.
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

std::string next_id_code(store::Database& db, const std::string& project) {
  // Task numbers are stored as text and compared as integers: codes "3" and "12" give 13, and a
  // space with no tasks gives 0 + 1 = 1.
  auto row = db.query_one(
      "SELECT COALESCE(MAX(CAST(id_code AS INTEGER)), 0) + 1 AS n FROM tasks WHERE project_id = ?",
      {project});
  // The aggregate always yields a row, and the fallback of 1 matches the empty-space result.
  return std::to_string(row ? store::integer(*row, "n") : 1);
}

void sync_completion(store::Database& db, const std::string& task, const std::string& now) {
  // A task whose column has the value "completed", in any letter case, keeps its existing
  // completed_at or takes `now`. Any other column, or no column at all, sets it to NULL. Running
  // this again on a completed task keeps the first completion time.
  db.execute(
      "UPDATE tasks SET completed_at = CASE WHEN EXISTS (SELECT 1 FROM state_types s WHERE s.id = "
      "tasks.state_id AND LOWER(s.value) = 'completed') THEN COALESCE(completed_at, ?) ELSE NULL "
      "END WHERE id = ?",
      {now, task});
}

bool in_completed_column(store::Database& db, const std::string& task) {
  return db
      .query_one(
          "SELECT 1 AS x FROM tasks t JOIN state_types s ON s.id = t.state_id WHERE t.id = ? AND "
          "LOWER(s.value) = 'completed'",
          {task})
      .has_value();
}

std::string visible_task_project(store::Database& db, const std::string& user,
                                 const std::string& task) {
  auto project = project_of_task(db, task);
  if (!project || !is_project_member(db, user, *project)) throw bad_input("Wrong Task");
  return *project;
}

void copy_task(store::Database& db, const std::string& from, const std::string& to,
               const std::string& author, const std::string& now) {
  auto project = project_of_task(db, from);
  // A source with no space writes nothing at all.
  if (!project) return;
  // The copy gets `to` as its id, the caller as author, a fresh number, and `now` for updated,
  // created_at and updated_at. Every other listed column, positions included, is taken from the
  // original unchanged.
  db.execute(
      "INSERT INTO tasks (id, project_id, state_id, parent_id, sprint_id, author_id, id_code, "
      "name, description, color, logo, letter, cover, priority, deadline, position_section, "
      "position_asignee, position_duedate, user_position, length, recurrent_frequency, "
      "recurrent_amount, yjs_state, updated, created_at, updated_at) SELECT ?, project_id, "
      "state_id, parent_id, sprint_id, ?, ?, name, description, color, logo, letter, cover, "
      "priority, deadline, position_section, position_asignee, position_duedate, user_position, "
      "length, recurrent_frequency, recurrent_amount, yjs_state, ?, ?, ? FROM tasks WHERE id = ?",
      {to, author, next_id_code(db, *project), now, now, now, from});
  // Assignees and tags are copied in their original insertion order.
  db.execute(
      "INSERT INTO task_users (task_id, user_id) SELECT ?, user_id FROM task_users WHERE task_id "
      "= ? ORDER BY rowid",
      {to, from});
  db.execute(
      "INSERT INTO task_tags (task_id, tag_id) SELECT ?, tag_id FROM task_tags WHERE task_id = ? "
      "ORDER BY rowid",
      {to, from});
  // The description lives in the task's collaboration room: its folded state and the updates
  // since. Copied updates get new sequence numbers, all past the copied fold, as they must.
  db.execute(
      "INSERT INTO room_snapshots (room, state, folded_through, updated_at) SELECT 'task:' || ?, "
      "state, folded_through, ? FROM room_snapshots WHERE room = 'task:' || ?",
      {to, now, from});
  db.execute(
      "INSERT INTO room_updates (room, state) SELECT 'task:' || ?, state FROM room_updates WHERE "
      "room = 'task:' || ? ORDER BY seq",
      {to, from});
  // completed_at is not among the copied columns. This sets it from the copy's column, so a copy
  // of a completed task counts as completed from `now`.
  sync_completion(db, to, now);
}

}  // namespace brisklane::domain::tasks
