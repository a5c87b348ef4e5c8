#include "domain/tasks/records.hpp"

#include "domain/record_columns.hpp"

namespace brisklane::domain::tasks {

const char* const kTaskColumns =
    "t.id, t.project_id, t.state_id, t.parent_id, t.sprint_id, t.author_id, t.id_code, t.name, "
    "t.description, t.color, t.logo, t.letter, t.cover, t.priority, t.deadline, t.completed_at, "
    "t.position_section, t.position_asignee, t.position_duedate, t.user_position, t.length, "
    "t.recurrent_frequency, t.recurrent_amount, t.last_message, t.updated, t.created_at, "
    "t.updated_at";

json task_from_row(const store::Row& row) {
  json t = json::object();
  t["__typename"] = "Task";
  t["id"] = store::text(row, "id");
  t["idCode"] = text_or_null(row, "id_code");
  t["name"] = text_or_null(row, "name");
  t["description"] = text_or_null(row, "description");
  t["color"] = text_or_null(row, "color");
  t["logo"] = text_or_null(row, "logo");
  t["letter"] = text_or_null(row, "letter");
  t["cover"] = text_or_null(row, "cover");
  t["priority"] = integer_or_null(row, "priority");
  t["deadline"] = text_or_null(row, "deadline");
  t["completedAt"] = text_or_null(row, "completed_at");
  t["positionSection"] = store::real(row, "position_section");
  t["positionAsignee"] = store::real(row, "position_asignee");
  t["positionDuedate"] = store::real(row, "position_duedate");
  t["userPosition"] = store::real(row, "user_position");
  json length = nullptr;
  json stored_length = stored_json_or(row, "length", nullptr);
  if (stored_length.is_object()) {
    length = json::object();
    length["__typename"] = "Length";
    for (const char* unit : {"minutes", "hours", "days", "weeks"})
      length[unit] = stored_length.contains(unit) ? stored_length[unit] : json(nullptr);
  }
  t["length"] = length;
  t["recurrentFrequency"] = text_or_null(row, "recurrent_frequency");
  t["recurrentAmount"] = integer_or_null(row, "recurrent_amount");
  t["lastMessage"] = text_or_null(row, "last_message");
  t["updated"] = text_or_null(row, "updated");
  t["updatedAt"] = text_or_null(row, "updated_at");
  t["createdAt"] = text_or_null(row, "created_at");
  t["_projectId"] = store::text(row, "project_id");
  t["_stateId"] = text_or_null(row, "state_id");
  t["_parentId"] = text_or_null(row, "parent_id");
  t["_sprintId"] = text_or_null(row, "sprint_id");
  t["_authorId"] = text_or_null(row, "author_id");
  return t;
}

std::optional<json> load_task(store::Database& db, const std::string& task_id) {
  auto row = db.query_one(std::string("SELECT ") + kTaskColumns + " FROM tasks t WHERE t.id = ?",
                          {task_id});
  if (!row) return std::nullopt;
  return task_from_row(*row);
}

std::optional<std::string> project_of_task(store::Database& db, const std::string& task_id) {
  auto row = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {task_id});
  if (!row) return std::nullopt;
  return store::text(*row, "project_id");
}

json tag_from_row(const store::Row& row) {
  json t = json::object();
  t["__typename"] = "Tag";
  t["id"] = store::text(row, "id");
  t["name"] = text_or_null(row, "name");
  t["color"] = text_or_null(row, "color");
  t["isSprint"] = store::boolean(row, "is_sprint");
  t["_projectId"] = store::text(row, "project_id");
  return t;
}

}  // namespace brisklane::domain::tasks
