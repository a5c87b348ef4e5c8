#include "domain/tasks/positions.hpp"

#include <optional>

namespace brisklane::domain::tasks {

namespace {

// Statement fragments per ordering; only these constants ever reach the statement text.
struct OrderingSql {
  const char* column;  // the position column of tasks
  const char* scope;   // the column of tasks whose value the scope shares
};

OrderingSql sql_of(Ordering ordering) {
  switch (ordering) {
    case Ordering::Section:
      return {"position_section", "state_id"};
    case Ordering::Duedate:
      return {"position_duedate", "project_id"};
    case Ordering::Asignee:
      return {"position_asignee", "project_id"};
    case Ordering::Subtask:
      return {"user_position", "parent_id"};
  }
  return {"position_section", "state_id"};
}

// " FROM tasks WHERE" the other tasks of the task's scope; takes the task's id twice.
std::string others_in_scope(const OrderingSql& sql) {
  return std::string(" FROM tasks WHERE ") + sql.scope + " = (SELECT " + sql.scope +
         " FROM tasks WHERE id = ?) AND id <> ?";
}

void set_position(store::Database& db, const OrderingSql& sql, const std::string& task,
                  double position) {
  db.execute(std::string("UPDATE tasks SET ") + sql.column + " = ? WHERE id = ?", {position, task});
}

}  // namespace

Placement place_task(store::Database& db, const std::string& task, Ordering ordering,
                     double wanted) {
  const OrderingSql sql = sql_of(ordering);
  Placement placed{wanted, {}};
  const std::string others = others_in_scope(sql);
  const std::string column = sql.column;
  // Unplaced subtasks all share 0 and are ordered by age instead.
  bool shares = !(ordering == Ordering::Subtask && wanted == 0) &&
                db.query_one("SELECT 1 AS x" + others + " AND " + column + " = ? LIMIT 1",
                             {task, task, wanted})
                    .has_value();
  if (!shares) {
    set_position(db, sql, task, wanted);
    return placed;
  }
  auto above = db.query_one("SELECT MIN(" + column + ") AS p" + others + " AND " + column + " > ?",
                            {task, task, wanted});
  std::optional<double> next;
  if (above && !store::is_null(*above, "p")) next = store::real(*above, "p");
  double between = next ? wanted + (*next - wanted) / 2 : wanted + 1;
  if (between > wanted && (!next || between < *next)) {
    placed.position = between;
    set_position(db, sql, task, between);
    return placed;
  }
  // No number is left between the two: renumber the scope with the task after its twin.
  auto rows = db.query(
      "SELECT id, " + column + " AS p" + others + " ORDER BY " + column + ", created_at, id",
      {task, task});
  double n = 0;
  bool inserted = false;
  for (const auto& row : rows) {
    double at = store::real(row, "p");
    if (ordering == Ordering::Subtask && at == 0) continue;  // unplaced ones stay unplaced
    if (!inserted && at > wanted) {
      placed.position = ++n;
      set_position(db, sql, task, placed.position);
      inserted = true;
    }
    std::string id = store::text(row, "id");
    if (at != ++n) {
      set_position(db, sql, id, n);
      placed.renumbered.push_back(std::move(id));
    }
  }
  if (!inserted) {
    placed.position = ++n;
    set_position(db, sql, task, placed.position);
  }
  return placed;
}

double just_after(store::Database& db, const std::string& task, Ordering ordering, double step) {
  const OrderingSql sql = sql_of(ordering);
  const std::string column = sql.column;
  auto own = db.query_one("SELECT " + column + " AS p FROM tasks WHERE id = ?", {task});
  double at = own ? store::real(*own, "p") : 0;
  auto above = db.query_one(
      "SELECT MIN(" + column + ") AS p" + others_in_scope(sql) + " AND " + column + " > ?",
      {task, task, at});
  if (above && !store::is_null(*above, "p")) {
    double next = store::real(*above, "p");
    if (next <= at + step) return at + (next - at) / 2;
  }
  return at + step;
}

}  // namespace brisklane::domain::tasks
