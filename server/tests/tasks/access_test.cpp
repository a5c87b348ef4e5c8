/*
 * Checks isolation between two teams. Ada builds a space holding a task, a subtask, a private tag
 * and a time entry, while Eve, in her own team, runs each board operation against Ada's ids. Every
 * attempt must fail without echoing the task's name, and subscribing to Ada's team must throw.
 * Afterwards Ada's data must still be intact, and a visitor must be refused.
 */
#include <gtest/gtest.h>

#include "support/client_documents.hpp"

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

// Two teams side by side: nothing of one may be read or changed from the other.
TEST(TwoTeams, EveryBoardOperationStopsAtTheTeamBoundary) {
  Board board;
  std::string ada = board.user("Ada");
  std::string team = board.team("Acme", ada);
  std::string space = board.space(team, "Launch", ada);
  std::string col = board.columns(space)[0];
  std::string task = board.data(ada, set_task_mutation(),
                                {{"name", "Secret plan"}, {"project", space}})["setTask"]["id"];
  // The tag is written straight into storage, so no operation by Ada is needed to create it.
  std::string tag = store::new_id();
  board.db().execute("INSERT INTO tags (id, project_id, name) VALUES (?, ?, 'Private')",
                     {tag, space});

  std::string sub = board.data(
      ada, set_task_mutation(),
      {{"name", "Secret step"}, {"project", space}, {"parentTask", task}})["setTask"]["id"];
  // The time entry's duration of 60 is what totalTrackedTime must still show at the end.
  std::string entry = board.data(ada, client_operation("AddTimeEntry"),
                                 {{"task", task},
                                  {"id", "cada0"},
                                  {"duration", 60},
                                  {"startTime", "2026-03-01T10:00:00Z"}})["addTimeEntry"]["id"];

  std::string eve = board.user("Eve");
  std::string eves_team = board.team("Elsewhere", eve);
  std::string eves_space = board.space(eves_team, "Mine", eve);
  std::string eves_tag = board.data(eve, client_operation("SetTag"),
                                    {{"name", "Eve's"}, {"project", eves_space}})["setTag"]["id"];

  struct Case {
    const char* what;
    std::string query;
    json vars;
  };
  const std::string states = "query($p: ID) { getStatesProject(project: $p) { id } }";
  // Several cases target Eve's own space but reference one of Ada's ids (parent task, tag,
  // assignee), so that references crossing the boundary are checked as well as direct targets.
  const Case cases[] = {
      {"list columns", states, {{"p", space}}},
      {"create column",
       "mutation($p: ID) { createState(project: $p, value: \"X\") { id } }",
       {{"p", space}}},
      {"rename column",
       "mutation($s: ID!) { updateState(state: $s, value: \"X\") { id } }",
       {{"s", col}}},
      {"delete column", "mutation($s: ID!) { deleteState(state: $s) { id } }", {{"s", col}}},
      {"reorder columns",
       "mutation($s: ID) { updateStates(ids: [$s], positions: [9]) }",
       {{"s", col}}},
      {"tasks of space", tasks_query(), {{"project", space}}},
      {"tasks of column", tasks_query(), {{"stateProject", col}}},
      {"one task", "query($id: ID!) { getTask(id: $id) { id name } }", {{"id", task}}},
      {"tags of space", "query($p: ID) { getTags(project: $p) { id } }", {{"p", space}}},
      {"create in space", set_task_mutation(), {{"name", "X"}, {"project", space}}},
      {"create in column", set_task_mutation(), {{"name", "X"}, {"stateProject", col}}},
      {"create under task",
       set_task_mutation(),
       {{"name", "X"}, {"project", eves_space}, {"parentTask", task}}},
      {"create with tag",
       set_task_mutation(),
       {{"name", "X"}, {"project", eves_space}, {"tags", {tag}}}},
      {"create for user",
       set_task_mutation(),
       {{"name", "X"}, {"project", eves_space}, {"users", {ada}}}},
      {"edit task", edi_task_mutation(), {{"id", task}, {"name", "Mine now"}}},
      {"move task away", edi_task_mutation(), {{"id", task}, {"newproject", eves_space}}},
      {"delete task", client_operation("DelTask"), {{"task", task}, {"delSubtasks", true}}},
      {"duplicate task", client_operation("DuplicateTask"), {{"task", task}}},
      {"follow task", client_operation("FollowTask"), {{"task", task}}},
      {"unfollow task", client_operation("UnfollowTask"), {{"task", task}}},
      {"place subtask",
       client_operation("UpdateSubtaskPosition"),
       {{"task", sub}, {"position", 1}}},
      {"track time",
       client_operation("AddTimeEntry"),
       {{"task", task}, {"id", "ceve0"}, {"duration", 60}, {"startTime", "2026-03-01T10:00:00Z"}}},
      {"remove time", client_operation("RemoveTimeEntry"), {{"id", entry}}},
      {"create tag", client_operation("SetTag"), {{"name", "X"}, {"project", space}}},
      {"rename tag", client_operation("EdiTag"), {{"id", tag}, {"name", "Mine"}}},
      {"tag Ada's task", client_operation("EdiTag"), {{"id", eves_tag}, {"tasks", {task}}}},
      {"delete tag", client_operation("delTag"), {{"id", tag}}},
      {"link pull request",
       client_operation("LinkGithubPR"),
       {{"taskId", task}, {"prUrl", "https://github.com/a/b/pull/1"}}},
  };
  for (const auto& c : cases) {
    // Each response must carry "errors", and its whole serialised text must never contain "Secret
    // plan", so even a partial data leak alongside an error fails the case.
    json r = board.run(eve, c.query, c.vars);
    EXPECT_TRUE(r.contains("errors")) << c.what << ": " << r.dump();
    EXPECT_EQ(r.dump().find("Secret plan"), std::string::npos) << c.what;
  }
  EXPECT_THROW(
      board.subscribe(eve, "subscription($t: ID!) { subTask(team: $t) { id } }", {{"t", team}}),
      gql::FieldError);

  // Lists without a space only ever cover the caller's own spaces.
  EXPECT_TRUE(board.data(eve, tasks_query(), json::object())["getTasksNew"].empty());
  // Eve's unscoped tag list holds only her own tag, never Ada's "Private".
  EXPECT_EQ(ids(board.data(eve, "{ getTags { id } }")["getTags"]),
            std::vector<std::string>{eves_tag});
  // Nothing changed on Ada's side, and nobody signed in gets anything.
  auto mine = board.data(ada, "query($id: ID!) { getTask(id: $id) { name project { id } } }",
                         {{"id", task}})["getTask"];
  EXPECT_EQ(mine["name"], "Secret plan");
  EXPECT_EQ(mine["project"]["id"], space);
  auto whole = board.data(ada,
                          "query($id: ID!) { getTask(id: $id) { followers { id } subtasks { id } "
                          "tags { id } totalTrackedTime } }",
                          {{"id", task}})["getTask"];
  // No follower, one subtask and no tag show that the follow, tag and place-subtask attempts left
  // nothing behind.
  EXPECT_TRUE(whole["followers"].empty());
  EXPECT_EQ(whole["subtasks"].size(), 1u);
  EXPECT_EQ(whole["tags"].size(), 0u);
  EXPECT_EQ(whole["totalTrackedTime"], 60);
  EXPECT_EQ(board.data(ada, "query($p: ID) { getTags(project: $p) { name } }",
                       {{"p", space}})["getTags"][0]["name"],
            "Private");
  // Two rows, Ada's task and its subtask, across all teams: none of Eve's create or duplicate
  // attempts added a task anywhere.
  EXPECT_EQ(store::integer(*board.db().query_one("SELECT COUNT(*) AS n FROM tasks"), "n"), 2);
  // Still three columns: Eve's create and delete column attempts changed nothing.
  EXPECT_EQ(board.columns(space).size(), 3u);
  // An empty user runs as a visitor, who must also be refused.
  EXPECT_NE(board.error("", tasks_query(), {{"project", space}}), "");
}

}  // namespace
}  // namespace brisklane::testing
