#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brisklane::domain::tasks {

// Milliseconds since the Unix epoch of an ISO-8601 date or date-time ("2026-03-01",
// "2026-03-01T09:30", "...:00.5Z", "...+02:00"); a time without zone counts as UTC.
std::optional<std::int64_t> parse_iso_ms(std::string_view text);
// The stored form, 2026-03-01T07:30:00.000Z, whose text order is time order.
std::string format_iso_ms(std::int64_t ms);
// A client date normalised to the stored form; nullopt when unreadable.
std::optional<std::string> normalise_iso(std::string_view text);

// Boundaries of the due-date categories for one moment, in a day that starts at local
// midnight of the given offset from UTC (0: UTC days). All in the stored text form.
struct DueDateWindow {
  std::string now;
  std::string today_start;
  std::string tomorrow_start;
  std::string day7_start;      // start of the day seven days from today
  std::string two_months_ago;  // start of today, two calendar months back
};

DueDateWindow due_date_window(std::int64_t now_ms, int offset_minutes = 0);

// unassigned, overdue, today, next7days or later, tested in that order.
std::string due_date_category(const std::optional<std::string>& deadline,
                              const DueDateWindow& window);

bool is_due_date_category(std::string_view value);

}  // namespace brisklane::domain::tasks
