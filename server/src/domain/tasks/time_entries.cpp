/*
 * Time entries on tasks: adding and removing one as mutations, and listing a task's entries and
 * their total as Task fields. Every response goes through kEntryFields, which maps each GraphQL
 * field to a tracking_times column and a value kind; load_entry applies that map to one row. Both
 * mutations publish the owning task after they write.
 */
#include "domain/tasks/time_entries.hpp"

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/tasks/due_date.hpp"
#include "domain/tasks/publish.hpp"
#include "domain/tasks/task_store.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxDescription = 2000;

// Output name, column and kind for each entry field. __typename is a fixed value, and the
// underscore fields carry the row's user and task ids in the record.
constexpr RecordField kEntryFields[] = {
    {"__typename", "TrackingTime", field::Constant},
    {"id", "id", field::Text},
    {"duration", "duration", field::Integer},
    {"startTime", "start_time", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"_userId", "user_id", field::TextOrNull},
    {"_taskId", "task_id", field::Text},
};
// Fails the build if two fields share a GraphQL name.
static_assert(has_unique_names(kEntryFields));

constexpr const char* kEntrySelect =
    "SELECT id, task_id, user_id, duration, start_time, description, created_at FROM "
    "tracking_times";

// Dereferences the row without a check, so callers pass only ids they know exist: add after
// inserting, remove before deleting.
json load_entry(store::Database& db, const std::string& id) {
  return record_from_row(kEntryFields,
                         *db.query_one(std::string(kEntrySelect) + " WHERE id = ?", {id}));
}

}  // namespace

json add_time_entry(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string task = id_arg(info, "task").value_or("");
  // The checks run in order (task visible, id well formed, duration, start time, description), and
  // the first failure throws before anything is written.
  visible_task_project(db, me, task);
  std::string id = id_arg(info, "id").value_or("");
  if (!client_id_ok(id)) throw bad_input("A time entry id holds letters, digits and dashes only");
  auto duration = count_arg(info, "duration");
  // An absent duration and a zero duration are both refused.
  if (!duration || *duration == 0) throw bad_input("The duration must be above 0");
  auto start = normalise_iso(text_arg(info, "startTime"));
  if (!start) throw bad_input("The start time is not a date");
  // An absent description is stored as NULL. A given one is kept as sent, with its length counted
  // in bytes.
  store::Value description = nullptr;
  if (given(info, "description")) {
    std::string text = text_arg(info, "description");
    if (text.size() > kMaxDescription) throw bad_input("The description is too long");
    description = text;
  }
  db.transaction([&] {
    // The id check runs in the same transaction as the insert that follows it.
    if (db.query_one("SELECT 1 AS x FROM tracking_times WHERE id = ?", {id}))
      throw bad_input("A time entry with this id already exists");
    db.execute(
        "INSERT INTO tracking_times (id, task_id, user_id, duration, start_time, description, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {id, task, me, *duration, *start, description, store::iso_now()});
  });
  publish_task(*ctx.services, task);
  return load_entry(db, id);
}

json remove_time_entry(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string id = id_arg(info, "id").value_or("");
  auto row = db.query_one("SELECT task_id, user_id FROM tracking_times WHERE id = ?", {id});
  // An unknown entry and an entry on a task the caller may not see give the same error.
  if (!row || !may_see_task(db, me, store::text(*row, "task_id")))
    throw bad_input("No such time entry");
  // An entry with no recorded user compares unequal to every caller, so nobody can remove it.
  if (store::optional_text(*row, "user_id") != me)
    throw forbidden("Only the person who recorded this time can remove it");
  // The entry is loaded before the delete so the response can return what was removed.
  json removed = load_entry(db, id);
  db.execute("DELETE FROM tracking_times WHERE id = ?", {id});
  publish_task(*ctx.services, store::text(*row, "task_id"));
  return removed;
}

json task_tracking_times(const ResolveInfo& info) {
  return records_from_rows(
      kEntryFields, db_of(info).query(std::string(kEntrySelect) +
                                          " WHERE task_id = ? ORDER BY start_time, created_at, id",
                                      {info.parent.value("id", "")}));
}

json task_total_tracked_time(const ResolveInfo& info) {
  // COALESCE turns an empty sum into 0: entries of 1200 and 600 seconds give 1800, and a task with
  // no entries gives 0.
  auto row = db_of(info).query_one(
      "SELECT COALESCE(SUM(duration), 0) AS total FROM tracking_times WHERE task_id = ?",
      {info.parent.value("id", "")});
  return row ? store::integer(*row, "total") : 0;
}

}  // namespace brisklane::domain::tasks
