#pragma once

#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::domain::tasks {

// The orderings a task takes part in, each within its own scope: the board's three groupings
// (a section column, or the whole space for due-date and assignee columns) and the order
// among the subtasks of one parent.
enum class Ordering { Section, Duedate, Asignee, Subtask };

// Where a task ends up when it asks for `wanted` in `ordering`.
struct Placement {
  double position = 0;
  std::vector<std::string> renumbered;  // other tasks whose position changed
};

// Stores `wanted` as the task's position unless another task of the same scope already holds
// it (two people dropping into the same gap): the later one then goes just after it, halfway
// to the next position, and when no number is left between the two the scope is renumbered
// 1, 2, 3 ... in its present order. Call inside the transaction that moves the task, after
// its column or parent is set, so that two moves cannot interleave.
Placement place_task(store::Database& db, const std::string& task, Ordering ordering,
                     double wanted);

// A position `step` after the task's own in `ordering`, or halfway to the next task's when
// that one is nearer, so that a copy lands right after the task it copies.
double just_after(store::Database& db, const std::string& task, Ordering ordering, double step);

}  // namespace brisklane::domain::tasks
