/*
 * Tests creating and editing tasks through setTask and ediTask, and the SubTask events they send.
 * The TaskWrites fixture inserts one plain tag and one list straight into the tags table of the
 * fixture space, and wraps both mutations so tests send only the fields they care about. Checks
 * cover defaults filled on create, refusals that store nothing, partial edits where null clears a
 * field, completion time following a column, moving a task with its subtasks to another space, and
 * who receives events.
 */
#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

// The SubTask document, used for both subscriptions and the refused outsider subscription.
const char* const kSubTask = client_operation("SubTask").c_str();

class TaskWrites : public LaunchBoard {
 protected:
  std::vector<std::string> cols = board.columns(space);
  // Base-class members such as space are set up before these, so make_tag can use them.
  std::string tag = make_tag(space, "Design", false);
  std::string list = make_tag(space, "Sprint 1", true);

  // Inserts a tag row directly, storing is_sprint as 0 or 1, and returns its fresh id.
  std::string make_tag(const std::string& project, const std::string& name, bool sprint) {
    std::string id = store::new_id();
    board.db().execute("INSERT INTO tags (id, project_id, name, is_sprint) VALUES (?, ?, ?, ?)",
                       {id, project, name, static_cast<std::int64_t>(sprint)});
    return id;
  }
  // Creates a task as ada in the fixture space unless project is given, and returns the whole
  // setTask result.
  json set(json vars) {
    if (!vars.contains("project")) vars["project"] = space;
    return board.data(ada, set_task_mutation(), vars)["setTask"];
  }
  // Edits as ada; only the fields present in vars are sent.
  json edit(json vars) { return board.data(ada, edi_task_mutation(), vars)["ediTask"]; }
};

TEST_F(TaskWrites, CreateFillsColumnCodeAndPositions) {
  auto first = set({{"id", "c0123456789abcdefghijklmn"}, {"name", "  Plan launch  "}});
  EXPECT_EQ(first["id"], "c0123456789abcdefghijklmn");  // the client's id is kept
  EXPECT_EQ(first["name"], "Plan launch");
  EXPECT_EQ(first["stateProject"]["id"], cols[0]);  // no column sent: the leftmost one
  // The first task gets idCode 1 and position 1.0; the second gets 2 and 2.0.
  EXPECT_EQ(first["idCode"], "1");
  EXPECT_EQ(first["positionSection"], 1.0);
  auto second = set({{"name", "Write copy"},
                     {"users", {grace}},
                     {"tags", {tag}},
                     {"sprint", list},
                     {"deadline", "2026-05-01T12:00:00+02:00"},
                     {"priority", 2},
                     {"length", {{"hours", 3}}}});
  EXPECT_EQ(second["idCode"], "2");
  EXPECT_EQ(second["positionSection"], 2.0);  // after the column's last task
  EXPECT_EQ(second["users"][0]["id"], grace);
  EXPECT_EQ(second["tags"][0]["id"], tag);
  EXPECT_EQ(second["sprint"]["id"], list);
  // The +02:00 offset is converted to UTC with milliseconds: 12:00+02:00 becomes 10:00Z.
  EXPECT_EQ(second["deadline"], "2026-05-01T10:00:00.000Z");
  EXPECT_EQ(second["project"]["id"], space);
}

TEST_F(TaskWrites, CreateRefusesWhatCannotBeStored) {
  std::string other_space = board.space(team, "Other", ada);
  std::string parent = set({{"name", "parent"}})["id"];
  struct Case {
    json vars;
    const char* message;
  };
  // Each case must fail with exactly its message, and none may store a task.
  const Case cases[] = {
      {{{"name", "   "}}, "Task name cannot be empty"},
      {{{"name", "x"}, {"stateProject", board.columns(other_space)[0]}},
       "The column does not belong to the task's space"},
      {{{"name", "x"}, {"users", {tom}}}, "An assignee is not a member of the task's space"},
      {{{"name", "x"}, {"tags", {make_tag(other_space, "Elsewhere", false)}}},
       "The tag does not belong to the task's space"},
      {{{"name", "x"}, {"deadline", "next friday"}}, "Deadline is not a date"},
      {{{"name", "x"}, {"priority", 7}}, "Priority must be 0 to 3"},
      {{{"name", "x"}, {"id", parent}}, "A task with this id already exists"},
      {{{"name", "x"}, {"id", "bad id!"}}, "A task id holds letters, digits and dashes only"},
  };
  for (const auto& c : cases) {
    json vars = c.vars;
    vars["project"] = space;
    EXPECT_EQ(board.error(ada, set_task_mutation(), vars), c.message) << vars.dump();
  }
  auto count = board.db().query_one("SELECT COUNT(*) AS n FROM tasks");
  // Only the parent created before the cases exists.
  EXPECT_EQ(store::integer(*count, "n"), 1);
}

TEST_F(TaskWrites, EditChangesOnlyWhatIsSentAndNullClears) {
  auto task = set({{"name", "Launch"},
                   {"users", {ada}},
                   {"tags", {tag}},
                   {"sprint", list},
                   {"deadline", "2026-05-01T00:00:00Z"},
                   {"priority", 3},
                   {"color", "#FB8C72"}});
  std::string id = task["id"];

  // Only column and position are sent, so every other field must stay.
  auto moved = edit({{"id", id}, {"stateProject", cols[2]}, {"positionSection", 0.5}});
  EXPECT_EQ(moved["stateProject"]["id"], cols[2]);
  EXPECT_EQ(moved["positionSection"], 0.5);
  EXPECT_EQ(moved["name"], "Launch");
  EXPECT_EQ(moved["priority"], 3);
  EXPECT_EQ(moved["users"], task["users"]);
  EXPECT_EQ(moved["tags"], task["tags"]);
  EXPECT_EQ(moved["color"], "#FB8C72");

  // null clears deadline, priority and sprint, and an empty array clears assignees; tags are not
  // sent and stay.
  auto cleared = edit({{"id", id},
                       {"deadline", nullptr},
                       {"priority", nullptr},
                       {"sprint", nullptr},
                       {"users", json::array()}});
  EXPECT_TRUE(cleared["deadline"].is_null());
  EXPECT_TRUE(cleared["priority"].is_null());
  EXPECT_TRUE(cleared["sprint"].is_null());
  EXPECT_TRUE(cleared["users"].empty());
  EXPECT_EQ(cleared["tags"], task["tags"]);

  // Unlike deadline or priority, a null name is refused rather than cleared.
  EXPECT_EQ(board.error(ada, edi_task_mutation(), {{"id", id}, {"name", nullptr}}),
            "Task name cannot be empty");
  EXPECT_EQ(board.error(ada, edi_task_mutation(), {{"id", id}, {"parentTask", id}}),
            "A task cannot be its own parent");
}

TEST_F(TaskWrites, CompletionTimeFollowsTheCompletedColumn) {
  // A column valued COMPLETED; moving into it sets completedAt and moving back out clears it.
  std::string done = board.data(ada, "mutation { createState(project: \"" + space +
                                         "\", value: \"COMPLETED\") { id } }")["createState"]["id"];
  std::string id = set({{"name", "Launch"}})["id"];
  EXPECT_FALSE(edit({{"id", id}, {"stateProject", done}})["completedAt"].is_null());
  EXPECT_TRUE(edit({{"id", id}, {"stateProject", cols[0]}})["completedAt"].is_null());
}

TEST_F(TaskWrites, MovingToAnotherSpaceTakesSubtasksAndLetsGoOfTheOldSpace) {
  std::string target = board.space(team, "Personal", ada);
  std::string parent =
      set({{"name", "Parent"}, {"users", {ada, grace}}, {"tags", {tag}}, {"sprint", list}})["id"];
  std::string child = set({{"name", "Child"}, {"parentTask", parent}})["id"];

  // Only project is sent; the task lands in the target's first column.
  auto moved = edit({{"id", parent}, {"project", target}});
  EXPECT_EQ(moved["project"]["id"], target);
  EXPECT_EQ(moved["stateProject"]["id"], board.columns(target)[0]);
  // Assignees outside the target are dropped, and the old space's tag and list are let go.
  EXPECT_EQ(moved["users"], json::array({{{"id", ada}}}));  // grace is not in the target
  EXPECT_TRUE(moved["tags"].empty());
  EXPECT_TRUE(moved["sprint"].is_null());
  auto sub = board.data(ada,
                        "query($id: ID!) { getTask(id: $id) { project { id } parentTask { id "
                        "} stateProject { id } } }",
                        {{"id", child}})["getTask"];
  // The subtask follows its parent into the target, keeps that parent and lands in the target's
  // first column.
  EXPECT_EQ(sub["project"]["id"], target);
  EXPECT_EQ(sub["parentTask"]["id"], parent);
  EXPECT_EQ(sub["stateProject"]["id"], board.columns(target)[0]);

  // A space of a team that ada does not belong to.
  std::string foreign_team = board.team("Other", grace);
  std::string foreign = board.space(foreign_team, "Theirs", grace);
  EXPECT_EQ(board.error(ada, edi_task_mutation(), {{"id", parent}, {"newproject", foreign}}),
            "No such space");
}

TEST_F(TaskWrites, SubTaskReachesMembersOfTheSpaceOnly) {
  auto for_grace = board.subscribe(grace, kSubTask, {{"team", team}});
  auto for_tom = board.subscribe(tom, kSubTask, {{"team", team}});
  std::string id = set({{"name", "Launch"}})["id"];
  edit({{"id", id}, {"stateProject", cols[1]}});

  auto events = for_grace->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["data"]["subTask"]["name"], "Launch");
  EXPECT_EQ(events[1]["data"]["subTask"]["stateProject"]["id"], cols[1]);
  EXPECT_TRUE(for_tom->events().empty());

  std::string outsider = board.user("Eve");
  board.team("Evil", outsider);
  // Subscribing to a team the caller is not in throws FieldError instead of giving an empty
  // stream.
  EXPECT_THROW(board.subscribe(outsider, kSubTask, {{"team", team}}), gql::FieldError);
}

}  // namespace
}  // namespace brisklane::testing
