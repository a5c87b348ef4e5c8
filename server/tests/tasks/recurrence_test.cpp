/*
 * Tests repetition at two levels. A table drives next_due_ms across day, week, month, year and
 * weekday units. Through the service, moving a repeating task into the completion column must
 * create exactly one copy, with the next deadline, in the first column, and must announce that
 * copy to subscribers. The completed task loses its repetition, so reopening and completing it
 * again makes no further copy, and an unknown frequency is refused.
 */
#include <gtest/gtest.h>

#include "domain/tasks/due_date.hpp"
#include "domain/tasks/recurrence.hpp"
#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

using domain::tasks::format_iso_ms;
using domain::tasks::next_due_ms;
using domain::tasks::parse_iso_ms;
using domain::tasks::repeat_unit;

std::int64_t at(const char* iso) {
  return *parse_iso_ms(iso);
}

TEST(Recurrence, NextDueDates) {
  struct Case {
    const char* deadline;
    const char* frequency;
    std::int64_t amount;
    const char* now;
    const char* next;
  };
  // Frequency names match regardless of case here, as both "Weekdays" and "weekdays" are accepted.
  const Case cases[] = {
      // Days keep the time of day.
      {"2026-03-10T09:30:00Z", "days", 1, "2026-03-10T08:00:00Z", "2026-03-11T09:30:00.000Z"},
      {"2026-03-10T09:30:00Z", "days", 3, "2026-03-10T08:00:00Z", "2026-03-13T09:30:00.000Z"},
      {"2026-02-27T00:00:00Z", "days", 2, "2026-02-27T08:00:00Z", "2026-03-01T00:00:00.000Z"},
      {"2026-03-10T09:30:00Z", "Weekly", 1, "2026-03-10T08:00:00Z", "2026-03-17T09:30:00.000Z"},
      {"2026-03-10T09:30:00Z", "Weekly", 2, "2026-03-10T08:00:00Z", "2026-03-24T09:30:00.000Z"},
      // Months: the same day; past a shorter month's end its last day; from a last day, the
      // next month's last day.
      {"2026-03-15T12:00:00Z", "Monthly", 1, "2026-03-15T08:00:00Z", "2026-04-15T12:00:00.000Z"},
      {"2026-01-31T12:00:00Z", "Monthly", 1, "2026-01-31T08:00:00Z", "2026-02-28T12:00:00.000Z"},
      {"2024-01-31T12:00:00Z", "Monthly", 1, "2024-01-31T08:00:00Z", "2024-02-29T12:00:00.000Z"},
      {"2026-02-28T12:00:00Z", "Monthly", 1, "2026-02-28T08:00:00Z", "2026-03-31T12:00:00.000Z"},
      {"2026-04-30T12:00:00Z", "Monthly", 1, "2026-04-30T08:00:00Z", "2026-05-31T12:00:00.000Z"},
      {"2026-03-30T12:00:00Z", "Monthly", 1, "2026-03-30T08:00:00Z", "2026-04-30T12:00:00.000Z"},
      {"2026-11-15T12:00:00Z", "Monthly", 3, "2026-11-15T08:00:00Z", "2027-02-15T12:00:00.000Z"},
      {"2024-02-29T12:00:00Z", "Yearly", 1, "2024-02-29T08:00:00Z", "2025-02-28T12:00:00.000Z"},
      {"2026-06-01T12:00:00Z", "Yearly", 2, "2026-06-01T08:00:00Z", "2028-06-01T12:00:00.000Z"},
      // Weekdays: Friday 13 March 2026 is followed by Monday 16 March.
      {"2026-03-13T09:00:00Z", "Weekdays", 1, "2026-03-13T08:00:00Z", "2026-03-16T09:00:00.000Z"},
      {"2026-03-12T09:00:00Z", "Weekdays", 3, "2026-03-12T08:00:00Z", "2026-03-17T09:00:00.000Z"},
      {"2026-03-14T09:00:00Z", "weekdays", 1, "2026-03-14T08:00:00Z", "2026-03-16T09:00:00.000Z"},
      // Overdue work completed late repeats from its due date onwards, never into the past.
      {"2026-03-01T09:00:00Z", "days", 1, "2026-03-10T12:00:00Z", "2026-03-11T09:00:00.000Z"},
      {"2026-03-02T09:00:00Z", "Weekly", 1, "2026-03-18T12:00:00Z", "2026-03-23T09:00:00.000Z"},
      // An amount of 0 counts as 1.
      {"2026-03-10T09:30:00Z", "days", 0, "2026-03-10T08:00:00Z", "2026-03-11T09:30:00.000Z"},
  };
  for (const auto& c : cases) {
    auto unit = repeat_unit(c.frequency);
    ASSERT_TRUE(unit) << c.frequency;
    EXPECT_EQ(format_iso_ms(next_due_ms(at(c.deadline), *unit, c.amount, at(c.now))), c.next)
        << c.deadline << " every " << c.amount << " " << c.frequency;
  }
  // Unknown names yield an empty optional, not a default unit.
  for (const char* unknown : {"", "fortnightly", "hourly"})
    EXPECT_FALSE(repeat_unit(unknown)) << unknown;
}

class Recurring : public ::testing::Test {
 protected:
  Board board;
  std::string ada = board.user("Ada");
  std::string team = board.team("Acme", ada);
  std::string space = board.space(team, "Launch", ada);
  std::vector<std::string> cols = board.columns(space);  // To Do, In Progress, Completed

  json tasks() {
    return board.data(ada,
                      "query($p: ID) { getTasksNew(project: $p) { id name deadline "
                      "recurrentFrequency recurrentAmount stateProject { id } users { id } } }",
                      {{"p", space}})["getTasksNew"];
  }
  json edit(json vars) { return board.data(ada, edi_task_mutation(), vars)["ediTask"]; }
};

TEST_F(Recurring, CompletingMakesTheNextOccurrenceOnce) {
  // A deadline in 2099 never lies in the past, so the copy is due exactly one month later: 31
  // January clamps to 28 February, as 2099 is not a leap year.
  std::string id = board.data(ada, set_task_mutation(),
                              {{"name", "Report"},
                               {"project", space},
                               {"users", {ada}},
                               {"deadline", "2099-01-31T09:00:00Z"},
                               {"recurrentFrequency", "Monthly"},
                               {"recurrentAmount", 1}})["setTask"]["id"];
  // The subscription starts before completion so that its events include the new copy.
  auto sub = board.subscribe(ada, client_operation("SubTask"), {{"team", team}});
  edit({{"id", id}, {"stateProject", cols[1]}});  // not the completion column: nothing
  EXPECT_EQ(tasks().size(), 1u);

  auto done = edit({{"id", id}, {"stateProject", cols[2]}});
  // The completed task's repetition is cleared, which is why completing it again later makes no
  // second copy.
  EXPECT_TRUE(done["recurrentFrequency"].is_null());
  json all = tasks();
  ASSERT_EQ(all.size(), 2u);
  // The order of the list is not relied on; the copy is whichever task is not the original.
  json next = all[0]["id"] == id ? all[1] : all[0];
  EXPECT_EQ(next["name"], "Report");
  EXPECT_EQ(next["deadline"], "2099-02-28T09:00:00.000Z");
  EXPECT_EQ(next["stateProject"]["id"], cols[0]);
  EXPECT_EQ(next["recurrentFrequency"], "Monthly");
  EXPECT_EQ(next["recurrentAmount"], 1);
  EXPECT_EQ(next["users"][0]["id"], ada);
  bool announced = false;
  // Other updates may arrive as well; it is enough that one event carries the copy's id.
  for (const auto& e : sub->events()) announced |= e["data"]["subTask"]["id"] == next["id"];
  EXPECT_TRUE(announced);

  // Reopening and completing the old one again makes no second copy.
  edit({{"id", id}, {"stateProject", cols[0]}});
  edit({{"id", id}, {"stateProject", cols[2]}});
  EXPECT_EQ(tasks().size(), 2u);

  // The error message quotes the rejected value as it was sent.
  EXPECT_EQ(board.error(ada, edi_task_mutation(), {{"id", id}, {"recurrentFrequency", "Hourly"}}),
            "Unknown repetition: Hourly");
}

}  // namespace
}  // namespace brisklane::testing
