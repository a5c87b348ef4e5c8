/*
 * Reads board columns from state_types into StateType JSON records. One column list and one field
 * table are shared by every query, so the selected columns and the record mapping stay in step.
 */
#include "domain/states/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::states {

namespace {

constexpr const char* kStateColumns = "id, project_id, value, position, icon, color, date";

constexpr RecordField kStateFields[] = {
    {"__typename", "StateType", field::Constant},
    {"id", "id", field::Text},
    {"value", "value", field::TextOrNull},
    {"position", "position", field::Integer},
    {"icon", "icon", field::Integer},
    {"color", "color", field::TextOrNull},
    {"date", "date", field::TextOrNull},
    {"_projectId", "project_id", field::Text},
};
// Rejects, at compile time, a table that lists the same output name twice.
static_assert(has_unique_names(kStateFields));

json state_from_row(const store::Row& row) {
  return record_from_row(kStateFields, row);
}

}  // namespace

std::optional<json> load_state(store::Database& db, const std::string& state_id) {
  auto row = db.query_one(std::string("SELECT ") + kStateColumns + " FROM state_types WHERE id = ?",
                          {state_id});
  if (!row) return std::nullopt;
  return state_from_row(*row);
}

json states_of_project(store::Database& db, const std::string& project_id) {
  // Sorted by position, with rowid breaking ties between columns that share a position.
  return records_from_rows(
      kStateFields, db.query(std::string("SELECT ") + kStateColumns +
                                 " FROM state_types WHERE project_id = ? ORDER BY position, rowid",
                             {project_id}));
}

bool is_completion_state(store::Database& db, const std::string& state_id) {
  // The comparison ignores case, so a column named "Completed" or "COMPLETED" counts as well.
  return db
      .query_one("SELECT 1 FROM state_types WHERE id = ? AND LOWER(value) = 'completed'",
                 {state_id})
      .has_value();
}

}  // namespace brisklane::domain::states
