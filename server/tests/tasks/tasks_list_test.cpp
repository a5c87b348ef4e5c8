/*
 * Tests the getTasksNew listing: filtering by column, exact assignee set, due-date category and
 * chat activity, plus paging, sorting and the overview across spaces. The TaskList fixture builds
 * its own board with two members in one space. It adds tasks to the leftmost column unless told
 * otherwise and reduces a listing to task names, so expectations read as ordered name lists.
 * Due-date tests take their boundaries from due_date_window at the current time and shift them by
 * whole days, so they hold whatever day they run on.
 */
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "domain/tasks/due_date.hpp"

namespace brisklane::testing {
namespace {

using domain::tasks::due_date_window;
using domain::tasks::format_iso_ms;
using domain::tasks::parse_iso_ms;

// Moves an ISO timestamp by ms milliseconds through the domain's parse and format pair; the parsed
// value is dereferenced, so iso must be a valid timestamp.
std::string shifted(const std::string& iso, std::int64_t ms) {
  return format_iso_ms(*parse_iso_ms(iso) + ms);
}

// Milliseconds in one day: 24 × 60 × 60 × 1000 = 86400000.
constexpr std::int64_t kDay = 86400000;

class TaskList : public ::testing::Test {
 protected:
  Board board;
  std::string ada = board.user("Ada");
  std::string grace = board.user("Grace");
  std::string team = board.team("Acme", ada, {grace});
  std::string space = board.space(team, "Launch", ada, {grace});
  std::vector<std::string> cols = board.columns(space);

  // Adds a task to the fixture space, in cols[0] unless stateProject is given, and returns its id.
  std::string add(json vars) {
    vars["project"] = space;
    if (!vars.contains("stateProject")) vars["stateProject"] = cols[0];
    return board.data(ada, set_task_mutation(), vars)["setTask"]["id"];
  }

  // Lists tasks as ada, scoped to the fixture space unless vars names a project, and returns their
  // names in listing order.
  std::vector<std::string> names(json vars) {
    std::vector<std::string> out;
    if (!vars.contains("project")) vars["project"] = space;
    json tasks = board.data(ada, tasks_query(), vars)["getTasksNew"];
    for (const auto& t : tasks) out.push_back(t["name"].get<std::string>());
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(TaskList, FiltersByColumnAndExactAssigneeSet) {
  add({{"name", "mine"}, {"users", {ada}}});
  add({{"name", "shared"}, {"users", {grace, ada}}, {"stateProject", cols[1]}});
  add({{"name", "nobody's"}});

  EXPECT_EQ(names({{"stateProject", cols[0]}}), (Names{"mine", "nobody's"}));
  EXPECT_EQ(names({{"stateProject", cols[1]}}), (Names{"shared"}));
  // ada alone matches only the task whose single assignee is ada, not the one shared with grace.
  EXPECT_EQ(names({{"assignees", {ada}}}), (Names{"mine"}));
  EXPECT_EQ(names({{"assignees", {ada, grace}}}), (Names{"shared"}));  // order ignored
  // An empty array selects only tasks with no assignee.
  EXPECT_EQ(names({{"assignees", json::array()}}), (Names{"nobody's"}));
  // The overview (no space) covers every space the caller belongs to.
  EXPECT_EQ(board.data(ada, tasks_query(), json::object())["getTasksNew"].size(), 3u);
}

TEST_F(TaskList, DueDateCategoriesAndRecently) {
  // Category boundaries are computed from the current time, in milliseconds.
  auto w = due_date_window(store::epoch_seconds_now() * 1000);
  // A column valued Completed; the task placed there with today's deadline is left out of today.
  std::string done = board.data(ada, "mutation { createState(project: \"" + space +
                                         "\", value: \"Completed\") { id } }")["createState"]["id"];
  add({{"name", "overdue"}, {"deadline", shifted(w.today_start, -3 * kDay)}});
  add({{"name", "today"}, {"deadline", w.today_start}});
  // One day past the start of tomorrow falls in next7days.
  add({{"name", "next week"}, {"deadline", shifted(w.tomorrow_start, kDay)}});
  // Two days past day7_start falls in later.
  add({{"name", "later"}, {"deadline", shifted(w.day7_start, 2 * kDay)}});
  add({{"name", "someday"}});
  add({{"name", "done today"}, {"deadline", w.today_start}, {"stateProject", done}});

  const std::pair<const char*, Names> cases[] = {
      {"overdue", {"overdue"}}, {"today", {"today"}},        {"next7days", {"next week"}},
      {"later", {"later"}},     {"unassigned", {"someday"}},
  };
  for (const auto& [category, expected] : cases)
    EXPECT_EQ(names({{"duedate", category}}), expected) << category;
  // recently takes every task, the completed one too, newest change first.
  EXPECT_EQ(names({{"duedate", "recently"}}).size(), 6u);
  // Giving every task the same old update time makes the next edit the only recent change.
  board.db().execute("UPDATE tasks SET updated_at = '2020-01-01T00:00:00.000Z'");
  auto later = board.db().query_one("SELECT id FROM tasks WHERE name = 'later'");
  board.data(ada, edi_task_mutation(), {{"id", store::text(*later, "id")}, {"color", "#000"}});
  // first limits the listing to one task, the most recently changed.
  EXPECT_EQ(names({{"duedate", "recently"}, {"first", 1}}), (Names{"later"}));
  EXPECT_EQ(board.error(ada, tasks_query(), {{"project", space}, {"duedate", "soon"}}),
            "Unknown due date: soon");
}

TEST_F(TaskList, OverviewOverdueReachesBackTwoMonthsOnly) {
  auto w = due_date_window(store::epoch_seconds_now() * 1000);
  add({{"name", "last week"}, {"deadline", shifted(w.today_start, -7 * kDay)}});
  // One day before the two-month boundary.
  add({{"name", "last year"}, {"deadline", shifted(w.two_months_ago, -kDay)}});
  // Inside a space, overdue reaches back without limit.
  EXPECT_EQ(names({{"duedate", "overdue"}}), (Names{"last week", "last year"}));
  std::vector<std::string> overview;
  // Without a project, the overview's overdue leaves out the task older than two months.
  json tasks = board.data(ada, tasks_query(), {{"duedate", "overdue"}})["getTasksNew"];
  for (const auto& t : tasks) overview.push_back(t["name"].get<std::string>());
  EXPECT_EQ(overview, (Names{"last week"}));
}

TEST_F(TaskList, PagesSortsAndDirections) {
  const char* order[] = {"delta", "alpha", "echo", "charlie", "bravo"};
  // Positions 1 to 5 give the column order delta, alpha, echo, charlie, bravo.
  for (int i = 0; i < 5; ++i) add({{"name", order[i]}, {"positionSection", i + 1}});
  // Every task but echo gets a deadline whose day is its position, so deadline order matches
  // position order and echo has no deadline.
  board.db().execute(
      "UPDATE tasks SET deadline = '2026-01-0' || CAST(position_section AS INT) || "
      "'T00:00:00.000Z' WHERE name <> 'echo'");

  json col = {{"stateProject", cols[0]}};
  auto page = [&](int skip) {
    json v = col;
    v["first"] = 2;
    v["skip"] = skip;
    return names(v);
  };
  EXPECT_EQ(page(0), (Names{"delta", "alpha"}));
  EXPECT_EQ(page(2), (Names{"echo", "charlie"}));
  EXPECT_EQ(page(4), (Names{"bravo"}));
  // Skipping past the end gives an empty page, not an error.
  EXPECT_EQ(page(6), Names{});

  struct Case {
    const char* sort;
    const char* direction;
    Names expected;
  };
  // echo has no deadline and comes last in both directions.
  const Case cases[] = {
      {"name", "asc", {"alpha", "bravo", "charlie", "delta", "echo"}},
      {"name", "desc", {"echo", "delta", "charlie", "bravo", "alpha"}},
      {"duedate", "asc", {"delta", "alpha", "charlie", "bravo", "echo"}},  // no date last
      {"duedate", "desc", {"bravo", "charlie", "alpha", "delta", "echo"}},
  };
  for (const auto& c : cases) {
    json v = col;
    v["sort"] = c.sort;
    v["sortDirection"] = c.direction;
    EXPECT_EQ(names(v), c.expected) << c.sort << " " << c.direction;
  }
  // An unknown sort field, an unknown direction and negative paging must each be refused with some
  // non-empty message.
  for (json bad : {json{{"sort", "color"}}, json{{"sort", "name"}, {"sortDirection", "up"}},
                   json{{"first", -1}}, json{{"skip", -1}}}) {
    bad["project"] = space;
    EXPECT_NE(board.error(ada, tasks_query(), bad), "") << bad.dump();
  }
}

TEST_F(TaskList, ChatListHoldsTheCallersTasksWithMessages) {
  std::string talked = add({{"name", "talked about"}, {"users", {ada}}});
  add({{"name", "quiet"}, {"users", {ada}}});
  std::string other = add({{"name", "grace's"}, {"users", {grace}}});
  // Only two tasks get a last message; grace's task is then made authored by grace as well, so it
  // no longer touches ada.
  board.db().execute(
      "UPDATE tasks SET last_message = '2026-01-01T00:00:00.000Z' WHERE id IN (?, ?)",
      {talked, other});
  board.db().execute("UPDATE tasks SET author_id = ? WHERE id = ?", {grace, other});
  auto got = board.data(ada,
                        "query GetTasksChat { getTasksNew(onlyChat: true) { id name cover "
                        "color unread updated lastMessage createdAt stateProject { icon } "
                        "project { id } } }")["getTasksNew"];
  // quiet has no message and the other task is neither assigned to nor authored by ada, so only
  // one task is listed.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["id"], talked);
  EXPECT_EQ(got[0]["project"]["id"], space);
}

}  // namespace
}  // namespace brisklane::testing
