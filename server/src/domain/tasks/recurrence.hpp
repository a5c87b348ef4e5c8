#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.hpp"

namespace brisklane::domain::tasks {

enum class Repeat { Days, Weekdays, Weekly, Monthly, Yearly };

// The unit of a task's repetition as the client names it (days, Weekly, Monthly, Yearly;
// Weekdays and the plain English variants too, letter case ignored); none when unknown.
std::optional<Repeat> repeat_unit(std::string_view frequency);

// The due date after `deadline_ms` for a task repeating every `amount` units, stepped on
// until it lies after `now_ms`, so that completing overdue work never makes an occurrence that
// is already overdue. Calendar steps keep the time of day; a month step from the last day of
// a month lands on the last day of the target month, and one that would run past a month's
// end (31 January plus one month) is held at its last day. Weekdays skip Saturday and Sunday.
// Days are UTC days. An amount below 1 counts as 1.
std::int64_t next_due_ms(std::int64_t deadline_ms, Repeat unit, std::int64_t amount,
                         std::int64_t now_ms);

// When the task repeats, makes its next occurrence in its space's leftmost column with the
// next due date, and moves the repetition to it (the completed task repeats no more, so
// reopening and completing it again cannot make a second copy). Returns the new task's id.
std::optional<std::string> repeat_completed_task(store::Database& db, const std::string& task,
                                                 const std::string& now);

}  // namespace brisklane::domain::tasks
