/*
 * Tests adding and removing time entries on one task and how the task's tracked total follows
 * them. The TimeEntries fixture builds a board with two members in one space and one task. It adds
 * entries under a client-given id with a fixed start time, and reads the total and the entry list
 * back by query. Refused input must leave the total unchanged.
 */
#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

class TimeEntries : public ::testing::Test {
 protected:
  Board board;
  std::string ada = board.user("Ada");
  std::string grace = board.user("Grace");
  std::string team = board.team("Acme", ada, {grace});
  std::string space = board.space(team, "Launch", ada, {grace});
  std::string task = board.data(ada, set_task_mutation(),
                                {{"name", "Launch"}, {"project", space}})["setTask"]["id"];

  // Adds an entry of the given seconds to the fixture task as who, under the client-given id; the
  // start time carries a +01:00 offset.
  json add(const std::string& who, const std::string& id, int seconds) {
    return board.data(who, client_operation("AddTimeEntry"),
                      {{"task", task},
                       {"id", id},
                       {"duration", seconds},
                       {"startTime", "2026-03-01T10:00:00+01:00"}})["addTimeEntry"];
  }
  json tracked() {
    return board.data(ada,
                      "query($id: ID!) { getTask(id: $id) { totalTrackedTime trackingTimes { id "
                      "duration user { id } } } }",
                      {{"id", task}})["getTask"];
  }
};

TEST_F(TimeEntries, TheTotalFollowsAdditionsAndRemovals) {
  auto entry = add(ada, "centry000000000000000000a", 900);
  EXPECT_EQ(entry["id"], "centry000000000000000000a");
  EXPECT_EQ(entry["duration"], 900);
  // The +01:00 start comes back in UTC, one hour earlier, with milliseconds.
  EXPECT_EQ(entry["startTime"], "2026-03-01T09:00:00.000Z");
  EXPECT_EQ(entry["user"]["id"], ada);
  add(grace, "centry000000000000000000b", 4500);
  // 900 + 4500 = 5400 seconds across both members' entries.
  EXPECT_EQ(tracked()["totalTrackedTime"], 5400);
  EXPECT_EQ(tracked()["trackingTimes"].size(), 2u);

  // Only whoever recorded an entry removes it.
  EXPECT_EQ(
      board.error(ada, client_operation("RemoveTimeEntry"), {{"id", "centry000000000000000000b"}}),
      "Only the person who recorded this time can remove it");
  EXPECT_EQ(board.data(grace, client_operation("RemoveTimeEntry"),
                       {{"id", "centry000000000000000000b"}})["removeTimeEntry"]["id"],
            "centry000000000000000000b");
  // With grace's 4500 removed, 5400 − 4500 = 900 remains.
  EXPECT_EQ(tracked()["totalTrackedTime"], 900);
  // Removing the same entry again finds nothing.
  EXPECT_EQ(board.error(grace, client_operation("RemoveTimeEntry"),
                        {{"id", "centry000000000000000000b"}}),
            "No such time entry");
}

TEST_F(TimeEntries, BadEntriesAreRefused) {
  add(ada, "centry000000000000000000a", 60);
  struct Case {
    json change;
    const char* message;
  };
  // Each case changes one field of an otherwise valid entry; zero and negative durations get
  // different messages.
  const Case cases[] = {
      {{{"duration", 0}}, "The duration must be above 0"},
      {{{"duration", -5}}, "The duration must not be negative"},
      {{{"startTime", "yesterday"}}, "The start time is not a date"},
      {{{"id", "centry000000000000000000a"}}, "A time entry with this id already exists"},
      {{{"id", "no spaces"}}, "A time entry id holds letters, digits and dashes only"},
      {{{"task", "nope"}}, "Wrong Task"},
  };
  for (const auto& c : cases) {
    json vars = {{"task", task},
                 {"id", "centry000000000000000000z"},
                 {"duration", 60},
                 {"startTime", "2026-03-01T10:00:00Z"}};
    // update overwrites only the keys in change and keeps the other valid fields.
    vars.update(c.change);
    EXPECT_EQ(board.error(ada, client_operation("AddTimeEntry"), vars), c.message) << vars.dump();
  }
  // Only the first 60-second entry counts, so no refused case stored anything.
  EXPECT_EQ(tracked()["totalTrackedTime"], 60);
}

}  // namespace
}  // namespace brisklane::testing
