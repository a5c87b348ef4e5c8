/*
 * Lists the top-level tasks of a set of spaces whose lifetime overlaps an optional date range, as
 * task records ordered by creation time and then id.
 */
#include "domain/reports/statistics.hpp"

#include "domain/tasks/records.hpp"

namespace brisklane::domain::reports {

json team_tasks(store::Database& db, const std::vector<std::string>& project_ids,
                const std::string& startdate, const std::string& enddate) {
  // The ids travel as one JSON array parameter that json_each expands, so any number of spaces
  // binds to a single placeholder. An empty list matches no task.
  json ids = json::array();
  for (const auto& id : project_ids) ids.push_back(id);
  json out = json::array();
  // An empty bound makes its "? = ''" test true, which leaves that side of the range open.
  for (const auto& row :
       db.query(std::string("SELECT ") + tasks::kTaskColumns +
                    " FROM tasks t WHERE t.project_id IN (SELECT value FROM json_each(?)) AND "
                    "t.parent_id IS NULL AND (? = '' OR t.created_at <= ?) AND (? = '' OR "
                    "t.updated_at >= ?) ORDER BY t.created_at, t.id",
                {ids.dump(), enddate, enddate, startdate, startdate}))
    out.push_back(tasks::task_from_row(row));
  return out;
}

}  // namespace brisklane::domain::reports
