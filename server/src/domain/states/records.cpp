#include "domain/states/records.hpp"

#include "domain/record_columns.hpp"

namespace brisklane::domain::states {

namespace {

constexpr const char* kStateColumns = "id, project_id, value, position, icon, color, date";

json state_from_row(const store::Row& row) {
  json s = json::object();
  s["__typename"] = "StateType";
  s["id"] = store::text(row, "id");
  s["value"] = text_or_null(row, "value");
  s["position"] = store::integer(row, "position");
  s["icon"] = store::integer(row, "icon");
  s["color"] = text_or_null(row, "color");
  s["date"] = text_or_null(row, "date");
  s["_projectId"] = store::text(row, "project_id");
  return s;
}

}  // namespace

std::optional<json> load_state(store::Database& db, const std::string& state_id) {
  auto row =
      db.query_one(std::string("SELECT ") + kStateColumns + " FROM state_types WHERE id = ?",
                   {state_id});
  if (!row) return std::nullopt;
  return state_from_row(*row);
}

json states_of_project(store::Database& db, const std::string& project_id) {
  json out = json::array();
  for (const auto& row :
       db.query(std::string("SELECT ") + kStateColumns +
                    " FROM state_types WHERE project_id = ? ORDER BY position, rowid",
                {project_id}))
    out.push_back(state_from_row(row));
  return out;
}

std::optional<std::string> project_of_state(store::Database& db, const std::string& state_id) {
  auto row = db.query_one("SELECT project_id FROM state_types WHERE id = ?", {state_id});
  if (!row) return std::nullopt;
  return store::text(*row, "project_id");
}

std::optional<std::string> first_state(store::Database& db, const std::string& project_id) {
  auto row = db.query_one(
      "SELECT id FROM state_types WHERE project_id = ? ORDER BY position, rowid LIMIT 1",
      {project_id});
  if (!row) return std::nullopt;
  return store::text(*row, "id");
}

bool is_completion_state(store::Database& db, const std::string& state_id) {
  return db
      .query_one("SELECT 1 FROM state_types WHERE id = ? AND LOWER(value) = 'completed'",
                 {state_id})
      .has_value();
}

}  // namespace brisklane::domain::states
