/*
 * Tests the due-date helpers: parsing ISO dates into one UTC millisecond form, building a window
 * of day boundaries from a moment and an optional offset in minutes, categorising a deadline
 * against that window, and clamping the two-months-back boundary.
 */
#include <gtest/gtest.h>

#include "domain/tasks/due_date.hpp"

namespace brisklane::domain::tasks {
namespace {

std::int64_t at(const char* iso) {
  return *parse_iso_ms(iso);
}

TEST(DueDate, ParsesClientDatesIntoOneSortableForm) {
  EXPECT_EQ(normalise_iso("2026-03-01T09:30:00.000Z"), "2026-03-01T09:30:00.000Z");
  // Offsets are subtracted: 11:30 at +02:00 is 09:30 UTC, and 00:30 at -01:30 is 02:00 UTC.
  EXPECT_EQ(normalise_iso("2026-03-01T11:30:00+02:00"), "2026-03-01T09:30:00.000Z");
  EXPECT_EQ(normalise_iso("2026-03-01T00:30:00-01:30"), "2026-03-01T02:00:00.000Z");
  EXPECT_EQ(normalise_iso("2026-03-01"), "2026-03-01T00:00:00.000Z");
  // Extra fractional digits are truncated to milliseconds, so .123456 becomes .123.
  EXPECT_EQ(normalise_iso("2026-03-01T09:30:00.123456Z"), "2026-03-01T09:30:00.123Z");
  EXPECT_EQ(normalise_iso("2024-02-29T23:59:59Z"), "2024-02-29T23:59:59.000Z");
  // Rejected inputs: month 13, 29 February in the non-leap year 2025, hour 25, trailing text, and
  // a bare epoch number.
  for (const char* bad : {"", "tomorrow", "2026-13-01", "2025-02-29", "2026-03-01T25:00:00Z",
                          "2026-03-01T09:30:00Zjunk", "1772357400000"})
    EXPECT_FALSE(normalise_iso(bad).has_value()) << bad;
}

TEST(DueDate, CategoriesFollowUtcDaysByDefault) {
  auto w = due_date_window(at("2026-03-10T15:00:00Z"));
  struct Case {
    std::optional<std::string> deadline;
    const char* category;
  };
  // With now at 10 March 15:00 UTC, anything before that day's midnight is overdue, the whole day
  // is today, and up to midnight of the 17th is next7days.
  const Case cases[] = {
      {std::nullopt, "unassigned"},
      {"not a date", "unassigned"},
      {"2026-03-09T23:59:59.999Z", "overdue"},
      {"2026-03-10T00:00:00.000Z", "today"},
      {"2026-03-10T08:00:00.000Z", "today"},  // earlier today still counts as today
      {"2026-03-10T23:59:59.999Z", "today"},
      {"2026-03-11T00:00:00.000Z", "next7days"},
      {"2026-03-17T00:00:00.000Z", "next7days"},  // midnight seven days ahead is included
      {"2026-03-17T00:00:00.001Z", "later"},
      {"2027-01-01T00:00:00.000Z", "later"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(due_date_category(c.deadline, w), c.category) << c.deadline.value_or("none");
}

TEST(DueDate, AnOffsetMovesTheDayBoundaries) {
  // 23:30 UTC is already the next day at UTC+2.
  auto w = due_date_window(at("2026-03-10T23:30:00Z"), 120);
  EXPECT_EQ(w.today_start, "2026-03-10T22:00:00.000Z");
  EXPECT_EQ(due_date_category("2026-03-10T21:00:00.000Z", w), "overdue");
  EXPECT_EQ(due_date_category("2026-03-11T10:00:00.000Z", w), "today");
  EXPECT_EQ(due_date_window(at("2026-03-10T23:30:00Z")).today_start, "2026-03-10T00:00:00.000Z");
}

TEST(DueDate, TwoMonthsBackClampsToTheShorterMonth) {
  // 30 April minus two months gives 30 February, which 2026 lacks, so it becomes 28 February at
  // midnight.
  EXPECT_EQ(due_date_window(at("2026-04-30T10:00:00Z")).two_months_ago, "2026-02-28T00:00:00.000Z");
  EXPECT_EQ(due_date_window(at("2026-01-15T10:00:00Z")).two_months_ago, "2025-11-15T00:00:00.000Z");
}

}  // namespace
}  // namespace brisklane::domain::tasks
