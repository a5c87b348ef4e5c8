/*
 * Checks task actions beyond plain edits: deleting with or without subtasks, duplicating,
 * following, ordering subtasks, placing tasks in a column, and the SubTask events they send. The
 * TaskActions fixture creates tasks as ada in the fixture space, reads a task's parent, positions,
 * followers and subtasks by query, and reads existence and raw positions straight from the tasks
 * table. Many checks compare fractional positions, so the order of tasks in a column or under a
 * parent rests on the numbers the server assigns when tasks are moved, duplicated or renumbered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

class TaskActions : public LaunchBoard {
 protected:
  // The space's columns; tests use cols[0] and cols[1] as two distinct columns.
  std::vector<std::string> cols = board.columns(space);

  // Creates a task in the fixture space unless vars names another project, and returns the whole
  // setTask result.
  json create(json vars) {
    if (!vars.contains("project")) vars["project"] = space;
    return board.data(ada, set_task_mutation(), vars)["setTask"];
  }
  // Creates a task with the given name and returns only its id.
  std::string task(const std::string& name, json more = json::object()) {
    more["name"] = name;
    return create(more)["id"];
  }
  json get(const std::string& id) {
    return board.data(ada,
                      "query($id: ID!) { getTask(id: $id) { id name parentTask { id } "
                      "userPosition positionSection followers { id } subtasks { id } } }",
                      {{"id", id}})["getTask"];
  }
  // Reads the tasks table directly, so a deleted row is seen as gone whatever the API would
  // report.
  bool exists(const std::string& id) {
    return board.db().query_one("SELECT 1 AS x FROM tasks WHERE id = ?", {id}).has_value();
  }
  // Returns one column of the task row as a number; column is joined into the SQL text, so it must
  // be a real column of tasks, position_section by default.
  double position(const std::string& id, const char* column = "position_section") {
    auto row = board.db().query_one(
        std::string("SELECT ") + column + " AS p FROM tasks WHERE id = ?", {id});
    return store::real(*row, "p");
  }
};

// Each case builds a fresh chain Top, Parent, Child, Grandchild and deletes Parent; leaving
// delSubtasks out behaves like false and keeps the subtasks.
TEST_F(TaskActions, DeleteTakesOrKeepsSubtasks) {
  struct Case {
    const char* what;
    json del_subtasks;
    bool subtasks_stay;
  };
  const Case cases[] = {
      {"task only", nullptr, true},
      {"keep subtasks", false, true},
      {"delete all", true, false},
  };
  for (const auto& c : cases) {
    std::string top = task("Top");
    std::string parent = task("Parent", {{"parentTask", top}});
    std::string child = task("Child", {{"parentTask", parent}});
    std::string grandchild = task("Grandchild", {{"parentTask", child}});
    json vars = {{"task", parent}};
    // A null del_subtasks leaves the variable out of the request entirely.
    if (!c.del_subtasks.is_null()) vars["delSubtasks"] = c.del_subtasks;
    EXPECT_EQ(board.data(ada, client_operation("DelTask"), vars)["delTask"]["id"], parent)
        << c.what;
    EXPECT_FALSE(exists(parent)) << c.what;
    EXPECT_EQ(exists(child), c.subtasks_stay) << c.what;
    EXPECT_EQ(exists(grandchild), c.subtasks_stay) << c.what;
    if (c.subtasks_stay) {
      // Kept subtasks move up to the deleted task's parent rather than vanish with it.
      EXPECT_EQ(get(child)["parentTask"]["id"], top) << c.what;
      // Only the direct child is re-parented; the grandchild keeps child as its parent.
      EXPECT_EQ(get(grandchild)["parentTask"]["id"], child) << c.what;
    }
  }
  EXPECT_EQ(board.error(ada, client_operation("DelTask"), {{"task", "nope"}}), "Wrong Task");
}

TEST_F(TaskActions, DuplicateCopiesRightAfterTheOriginal) {
  // A plain tag is inserted straight into the tags table so the source task can carry it.
  std::string design = store::new_id();
  board.db().execute("INSERT INTO tags (id, project_id, name) VALUES (?, ?, 'Design')",
                     {design, space});
  std::string source = task(
      "Launch", {{"users", {grace}}, {"tags", {design}}, {"priority", 2}, {"positionSection", 4}});
  // Next sits 0.000001 after the source, closer than the 0.00001 step the later duplicate of Next
  // is expected to take.
  std::string next = task("Next", {{"positionSection", 4.000001}});
  // The client supplies the copy's id, and the server keeps it.
  auto copy = board.data(ada, client_operation("DuplicateTask"),
                         {{"id", "ccopy0000000000000000000a"}, {"task", source}})["duplicateTask"];
  EXPECT_EQ(copy["id"], "ccopy0000000000000000000a");
  EXPECT_EQ(copy["name"], "Launch");
  EXPECT_EQ(copy["priority"], 2);
  EXPECT_EQ(copy["users"][0]["id"], grace);
  EXPECT_EQ(copy["tags"][0]["id"], design);
  // The copy gets its own idCode instead of sharing the original's.
  EXPECT_NE(copy["idCode"], get(source)["idCode"]);
  // Between the original and the task that follows it, even when that one is nearer than the
  // client's usual step.
  double at = copy["positionSection"];
  EXPECT_GT(at, 4.0);
  EXPECT_LT(at, position(next));
  // A free gap takes the client's step exactly.
  auto far = board.data(ada, client_operation("DuplicateTask"),
                        {{"id", "ccopy0000000000000000000b"}, {"task", next}})["duplicateTask"];
  // No task made here sits after Next, so its copy takes the plain step: 4.000001 + 0.00001 =
  // 4.000011.
  EXPECT_DOUBLE_EQ(far["positionSection"].get<double>(), 4.000001 + 0.00001);

  // Reusing the first copy's id is refused, so a duplicate cannot overwrite an existing task.
  EXPECT_EQ(board.error(ada, client_operation("DuplicateTask"),
                        {{"id", "ccopy0000000000000000000a"}, {"task", source}}),
            "A task with this id already exists");
}

TEST_F(TaskActions, FollowAndUnfollow) {
  std::string id = task("Launch", {{"users", {ada}}});
  // True when who is among the followers that get reads for the task.
  auto follows = [&](const std::string& who) {
    json task = get(id);
    for (const auto& f : task["followers"])
      if (f["id"] == who) return true;
    return false;
  };
  board.data(grace, client_operation("FollowTask"), {{"task", id}});
  board.data(grace, client_operation("FollowTask"), {{"task", id}});  // twice is once
  EXPECT_TRUE(follows(grace));
  // The second follow added no second entry.
  EXPECT_EQ(get(id)["followers"].size(), 1u);
  board.data(grace, client_operation("UnfollowTask"), {{"task", id}});
  EXPECT_FALSE(follows(grace));
  // Assignees always follow.
  EXPECT_EQ(board.error(ada, client_operation("UnfollowTask"), {{"task", id}}),
            "Assigned users can't unsubscribe");
  // Someone outside the space cannot follow it.
  EXPECT_EQ(board.error(tom, client_operation("FollowTask"), {{"task", id}}), "Wrong Task");
}

// Subtasks are expected in order of the position given by UpdateSubtaskPosition, not in order of
// creation.
TEST_F(TaskActions, SubtasksKeepTheirOrder) {
  std::string parent = task("Parent");
  std::string a = task("A", {{"parentTask", parent}});
  std::string b = task("B", {{"parentTask", parent}});
  std::string c = task("C", {{"parentTask", parent}});
  const std::string move = client_operation("UpdateSubtaskPosition");
  // The mutation answers true on success.
  EXPECT_EQ(board.data(ada, move, {{"task", a}, {"position", 100}})["updateSubtaskPosition"], true);
  board.data(ada, move, {{"task", b}, {"position", 200}});
  board.data(ada, move, {{"task", c}, {"position", 150}});  // between A and B
  EXPECT_EQ(ids(get(parent)["subtasks"]), (std::vector<std::string>{a, c, b}));
  // The unplaced ones follow the placed ones, oldest first.
  std::string d = task("D", {{"parentTask", parent}});
  std::string e = task("E", {{"parentTask", parent}});
  // D and E were never placed, so they come after A, C and B.
  EXPECT_EQ(ids(get(parent)["subtasks"]), (std::vector<std::string>{a, c, b, d, e}));
  // A copy sits right after its original, placed or not.
  std::string c2 =
      board.data(ada, client_operation("DuplicateTask"), {{"task", c}})["duplicateTask"]["id"];
  std::string d2 =
      board.data(ada, client_operation("DuplicateTask"), {{"task", d}})["duplicateTask"]["id"];
  // The expected order puts c2 right after c and d2 last, behind every other unplaced subtask.
  EXPECT_EQ(ids(get(parent)["subtasks"]), (std::vector<std::string>{a, c, c2, b, d, e, d2}));

  // Moving a top-level task among subtasks is refused.
  EXPECT_EQ(board.error(ada, move, {{"task", parent}, {"position", 5}}),
            "Only a subtask has a place among subtasks");
  // tom, outside the space, cannot reach the subtask at all.
  EXPECT_EQ(board.error(tom, move, {{"task", a}, {"position", 5}}), "Wrong Task");
}

// Two people drop into the same gap from the same view of the column: both computed 4.5.
TEST_F(TaskActions, MovesIntoOneGapKeepDistinctOrderedPositions) {
  std::string four = task("Four", {{"positionSection", 4}});
  std::string five = task("Five", {{"positionSection", 5}});
  // X and Y start in another column, so dropping each into cols[0] is a move between columns.
  std::string x = task("X", {{"stateProject", cols[1]}});
  std::string y = task("Y", {{"stateProject", cols[1]}});
  auto drop = [&](const std::string& who, const std::string& id, double at) {
    return board.data(who, edi_task_mutation(),
                      {{"id", id}, {"stateProject", cols[0]}, {"positionSection", at}})["ediTask"];
  };
  EXPECT_EQ(drop(ada, x, 4.5)["positionSection"], 4.5);
  // Y's drop at 4.5 collides with X, so the server places it strictly between 4.5 and the next
  // task at 5.
  double second = drop(grace, y, 4.5)["positionSection"];
  EXPECT_GT(second, 4.5);
  EXPECT_LT(second, 5.0);
  auto column = board.data(ada, tasks_query(), {{"stateProject", cols[0]}})["getTasksNew"];
  // The column reads in position order, with X before Y.
  EXPECT_EQ(ids(column), (std::vector<std::string>{four, x, y, five}));
}

TEST_F(TaskActions, AColumnWithoutGapsIsRenumbered) {
  const double a_pos = 1.0;
  const double b_pos = std::nextafter(1.0, 2.0);  // nothing fits between these two
  std::string a = task("A", {{"positionSection", a_pos}});
  std::string b = task("B", {{"positionSection", b_pos}});
  std::string c = task("C", {{"positionSection", 7}});
  // The subscription is opened before the move so that it records the events the renumbering
  // sends.
  auto events = board.subscribe(grace, client_operation("SubTask"), {{"team", team}});
  std::string x = task("X", {{"stateProject", cols[1]}});
  // Dropping X at A's exact position leaves no free value between A and B, so the whole column is
  // renumbered with X right after A.
  auto moved = board.data(ada, edi_task_mutation(),
                          {{"id", x}, {"stateProject", cols[0]}, {"positionSection", a_pos}});
  auto column = board.data(ada, tasks_query(), {{"stateProject", cols[0]}})["getTasksNew"];
  EXPECT_EQ(ids(column), (std::vector<std::string>{a, x, b, c}));
  std::vector<double> positions;
  for (const auto& t : column) positions.push_back(t["positionSection"]);
  // Renumbering gives whole numbers 1 to 4 in column order.
  EXPECT_EQ(positions, (std::vector<double>{1, 2, 3, 4}));
  // Everyone sees the new numbers of the tasks that were not moved.
  std::set<std::string> announced;
  // Collects the ids of every SubTask event since subscribing, including the ones for X itself.
  for (const auto& e : events->events()) announced.insert(e["data"]["subTask"]["id"]);
  EXPECT_TRUE(announced.count(b) && announced.count(c));
}

TEST_F(TaskActions, EventsReachTheSpaceOnly) {
  auto for_grace = board.subscribe(grace, client_operation("SubTask"), {{"team", team}});
  // tom subscribes to the same team but, being outside the space, must receive nothing.
  auto for_tom = board.subscribe(tom, client_operation("SubTask"), {{"team", team}});
  std::string parent = task("Parent");
  std::string child = task("Child", {{"parentTask", parent}});
  board.data(ada, client_operation("FollowTask"), {{"task", parent}});
  board.data(ada, client_operation("DuplicateTask"), {{"task", parent}});
  board.data(ada, client_operation("UpdateSubtaskPosition"), {{"task", child}, {"position", 3}});
  board.data(ada, client_operation("DelTask"), {{"task", parent}});
  // create x2, follow, duplicate, subtask move, the kept subtask after the deletion
  auto events = for_grace->events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events.back()["data"]["subTask"]["id"], child);
  // Parent was a top-level task, so the kept child moves up to no parent at all.
  EXPECT_TRUE(events.back()["data"]["subTask"]["parentTask"].is_null());
  EXPECT_TRUE(for_tom->events().empty());
}

}  // namespace
}  // namespace brisklane::testing
