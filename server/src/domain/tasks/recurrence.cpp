/*
 * Works out when a repeating task is next due, and makes that next occurrence once the task is
 * completed. Timestamps are milliseconds since the Unix epoch, split into a UTC day and a time of
 * day and stepped with std::chrono calendar types. repeat_completed_task reads the repetition from
 * the task row and computes the next due date with next_due_ms. It then copies the task into the
 * space's first column, at the end of each grouping, and clears the repetition on the original.
 */
#include "domain/tasks/recurrence.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "domain/tasks/due_date.hpp"
#include "domain/tasks/task_store.hpp"

namespace brisklane::domain::tasks {

namespace {

using namespace std::chrono;

// Milliseconds in a UTC day, used to split a timestamp into a day index and a time of day.
constexpr std::int64_t kDayMs = 86400000;
// Far enough for a daily task left open for decades; beyond it, nothing is made.
constexpr int kMaxSteps = 100000;

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool is_weekend(sys_days date) {
  weekday w{date};
  return w == Saturday || w == Sunday;
}

// The same day of the month `months` later; past the target month's end (or from the last
// day of a month) the target month's last day.
year_month_day add_months(const year_month_day& from, months step) {
  // True on a month's last day such as 30 April, so such dates keep landing on month ends; 31
  // January plus one month has day 31 past February's last day and is held there.
  bool from_last = from.day() == year_month_day_last(from.year() / from.month() / last).day();
  // year_month arithmetic carries into the year: November plus three months is February of the
  // next year.
  year_month target = from.year() / from.month() + step;
  day last_day = year_month_day_last(target.year() / target.month() / last).day();
  return target.year() / target.month() /
         (from_last || from.day() > last_day ? last_day : from.day());
}

std::int64_t step_once(std::int64_t ms, Repeat unit, std::int64_t amount) {
  // Floor division, so times before the epoch fall on the previous day: ms = -1 gives day_index -1
  // and time_of_day 86399999, not day 0.
  const std::int64_t day_index = ms >= 0 ? ms / kDayMs : (ms - kDayMs + 1) / kDayMs;
  const std::int64_t time_of_day = ms - day_index * kDayMs;
  sys_days date{days{day_index}};
  switch (unit) {
    case Repeat::Days:
      date += days{amount};
      break;
    case Repeat::Weekly:
      date += days{7 * amount};
      break;
    case Repeat::Weekdays:
      // Counts only weekdays: from a Friday, amount 1 walks Saturday and Sunday and lands on
      // Monday.
      for (std::int64_t left = amount; left > 0;) {
        date += days{1};
        if (!is_weekend(date)) --left;
      }
      break;
    case Repeat::Monthly:
      date = sys_days{add_months(year_month_day{date}, months{amount})};
      break;
    case Repeat::Yearly:
      date = sys_days{add_months(year_month_day{date}, months{12 * amount})};
      break;
  }
  // Puts the original time of day back, so only the date moves.
  return date.time_since_epoch().count() * kDayMs + time_of_day;
}

}  // namespace

std::optional<Repeat> repeat_unit(std::string_view frequency) {
  // Matched after lower-casing, so "Weekly", "WEEKLY" and "week" all give Weekly.
  std::string f = lower(frequency);
  if (f == "days" || f == "day" || f == "daily") return Repeat::Days;
  if (f == "weekdays") return Repeat::Weekdays;
  if (f == "weekly" || f == "weeks" || f == "week") return Repeat::Weekly;
  if (f == "monthly" || f == "months" || f == "month") return Repeat::Monthly;
  if (f == "yearly" || f == "years" || f == "year") return Repeat::Yearly;
  return std::nullopt;
}

std::int64_t next_due_ms(std::int64_t deadline_ms, Repeat unit, std::int64_t amount,
                         std::int64_t now_ms) {
  // A zero amount would leave the date where it is and a negative one would move it back, so both
  // become 1.
  amount = std::max<std::int64_t>(amount, 1);
  std::int64_t next = step_once(deadline_ms, unit, amount);
  // Steps at least once, even for a future deadline. Example: daily, deadline three days ago at
  // 09:00, now at noon: steps give two days ago, yesterday, today 09:00 (not after noon), then
  // tomorrow 09:00. After kMaxSteps further steps the result may still be at or before now.
  for (int i = 0; next <= now_ms && i < kMaxSteps; ++i) next = step_once(next, unit, amount);
  return next;
}

std::optional<std::string> repeat_completed_task(store::Database& db, const std::string& task,
                                                 const std::string& now) {
  auto row = db.query_one(
      "SELECT project_id, author_id, deadline, recurrent_frequency, recurrent_amount FROM tasks "
      "WHERE id = ?",
      {task});
  // No frequency, or one repeat_unit does not know, means the task does not repeat and nothing is
  // created.
  if (!row || store::is_null(*row, "recurrent_frequency")) return std::nullopt;
  auto unit = repeat_unit(store::text(*row, "recurrent_frequency"));
  if (!unit) return std::nullopt;
  // An unparsable now counts as the epoch; a missing or unparsable deadline counts as now.
  auto now_ms = parse_iso_ms(now).value_or(0);
  auto deadline = store::optional_text(*row, "deadline");
  std::int64_t from = deadline ? parse_iso_ms(*deadline).value_or(now_ms) : now_ms;
  std::int64_t next = next_due_ms(from, *unit, store::integer(*row, "recurrent_amount"), now_ms);

  std::string id = store::new_id();
  std::string project = store::text(*row, "project_id");
  copy_task(db, task, id, store::text(*row, "author_id"), now);
  auto column = first_state(db, project);
  // store::nullable(column) stores NULL as the copy's column when first_state finds none for the
  // space.
  db.execute("UPDATE tasks SET state_id = ?, deadline = ? WHERE id = ?",
             {store::nullable(column), format_iso_ms(next), id});
  db.execute("UPDATE tasks SET recurrent_frequency = NULL, recurrent_amount = NULL WHERE id = ?",
             {task});
  // The next occurrence goes to the end of its column and of the space's other groupings.
  auto ends = db.query_one(
      "SELECT COALESCE(MAX(CASE WHEN state_id IS ? THEN position_section END), 0) AS s, "
      "COALESCE(MAX(position_asignee), 0) AS a, COALESCE(MAX(position_duedate), 0) AS d FROM "
      "tasks WHERE project_id = ? AND id <> ?",
      {store::nullable(column), project, id});
  // Each maximum leaves out the new task and COALESCE gives 0 for an empty scope, so the first
  // task of a column gets 1; "state_id IS ?" also matches a NULL column, which "=" would not.
  db.execute(
      "UPDATE tasks SET position_section = ?, position_asignee = ?, position_duedate = ?, "
      "completed_at = NULL WHERE id = ?",
      {store::real(*ends, "s") + 1, store::real(*ends, "a") + 1, store::real(*ends, "d") + 1, id});
  sync_completion(db, id, now);
  return id;
}

}  // namespace brisklane::domain::tasks
