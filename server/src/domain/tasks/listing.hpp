#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/tasks/due_date.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::tasks {

// What getTasksNew was asked for, already checked against the caller's rights.
struct TaskQuery {
  std::string viewer;
  std::string team;                    // the caller's current team (overview scope)
  std::optional<std::string> project;  // none: every space of the team the caller is in
  std::optional<std::string> state;
  std::optional<std::vector<std::string>> assignees;  // empty: tasks nobody is assigned to
  std::optional<std::string> duedate;                 // a category, or "recently"
  bool only_chat = false;
  std::optional<std::int64_t> first;
  std::int64_t skip = 0;
  std::string sort;       // empty: the order of the grouping
  std::string direction;  // "asc" or "desc"; empty: the sort's natural direction
};

// Throws gql::FieldError for an unknown category, sort key or direction.
std::vector<json> list_tasks(store::Database& db, const TaskQuery& query,
                             const DueDateWindow& window);

}  // namespace brisklane::domain::tasks
