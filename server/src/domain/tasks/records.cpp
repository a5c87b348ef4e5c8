/*
 * Turns task and tag rows into the JSON records that the GraphQL Task and Tag types read. Each
 * kind has a constant field table that record_from_row follows. A task's stored length object is
 * then widened into a Length. kTaskColumns lists the columns the task table reads, so any query
 * that selects it yields rows task_from_row accepts.
 */
#include "domain/tasks/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::tasks {

// Must stay in step with kTaskFields: a column added to the table but not here would be absent
// from the rows that load_task and task_subtasks fetch.
const char* const kTaskColumns =
    "t.id, t.project_id, t.state_id, t.parent_id, t.sprint_id, t.author_id, t.id_code, t.name, "
    "t.description, t.color, t.logo, t.letter, t.cover, t.priority, t.deadline, t.completed_at, "
    "t.position_section, t.position_asignee, t.position_duedate, t.user_position, t.length, "
    "t.recurrent_frequency, t.recurrent_amount, t.last_message, t.updated, t.created_at, "
    "t.updated_at";

namespace {

// Each entry names a record member, its column and how that column is converted; for the
// __typename entry the second slot is the type name itself.
constexpr RecordField kTaskFields[] = {
    {"__typename", "Task", field::Constant},
    {"id", "id", field::Text},
    {"idCode", "id_code", field::TextOrNull},
    {"name", "name", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"color", "color", field::TextOrNull},
    {"logo", "logo", field::TextOrNull},
    {"letter", "letter", field::TextOrNull},
    {"cover", "cover", field::TextOrNull},
    {"priority", "priority", field::IntegerOrNull},
    {"deadline", "deadline", field::TextOrNull},
    {"completedAt", "completed_at", field::TextOrNull},
    {"positionSection", "position_section", field::Real},
    {"positionAsignee", "position_asignee", field::Real},
    {"positionDuedate", "position_duedate", field::Real},
    {"userPosition", "user_position", field::Real},
    {"length", "length", field::StoredObject},  // reshaped into a Length below
    {"recurrentFrequency", "recurrent_frequency", field::TextOrNull},
    {"recurrentAmount", "recurrent_amount", field::IntegerOrNull},
    {"lastMessage", "last_message", field::TextOrNull},
    {"updated", "updated", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"_projectId", "project_id", field::Text},
    {"_stateId", "state_id", field::TextOrNull},
    {"_parentId", "parent_id", field::TextOrNull},
    {"_sprintId", "sprint_id", field::TextOrNull},
    {"_authorId", "author_id", field::TextOrNull},
};
// Fails the build if a member name appears twice, rather than letting a later entry overwrite an
// earlier member.
static_assert(has_unique_names(kTaskFields));

constexpr RecordField kTagFields[] = {
    {"__typename", "Tag", field::Constant},    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},       {"color", "color", field::TextOrNull},
    {"isSprint", "is_sprint", field::Boolean}, {"_projectId", "project_id", field::Text},
};
static_assert(has_unique_names(kTagFields));

// The estimate is stored as whichever units were given; a Length answers all four.
json length_of(const json& stored) {
  // Example: stored {"hours": 3} becomes {__typename: Length, minutes: null, hours: 3, days: null,
  // weeks: null}; units are not converted into one another, and keys other than these four are
  // dropped.
  json length = json::object();
  length["__typename"] = "Length";
  for (const char* unit : {"minutes", "hours", "days", "weeks"})
    length[unit] = stored.contains(unit) ? stored[unit] : json(nullptr);
  return length;
}

}  // namespace

json task_from_row(const store::Row& row) {
  json task = record_from_row(kTaskFields, row);
  json& length = task["length"];
  // Only an object is reshaped; a null or non-object length is passed on as record_from_row
  // produced it.
  if (length.is_object()) length = length_of(length);
  return task;
}

// Empty when no row has the id; publish_task then sends nothing and get_task answers "Wrong Task".
std::optional<json> load_task(store::Database& db, const std::string& task_id) {
  auto row = db.query_one(std::string("SELECT ") + kTaskColumns + " FROM tasks t WHERE t.id = ?",
                          {task_id});
  if (!row) return std::nullopt;
  return task_from_row(*row);
}

json tag_from_row(const store::Row& row) {
  return record_from_row(kTagFields, row);
}

}  // namespace brisklane::domain::tasks
