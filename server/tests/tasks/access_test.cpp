#include <gtest/gtest.h>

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
  std::string tag = store::new_id();
  board.db().execute("INSERT INTO tags (id, project_id, name) VALUES (?, ?, 'Private')",
                     {tag, space});

  std::string eve = board.user("Eve");
  std::string eves_team = board.team("Elsewhere", eve);
  std::string eves_space = board.space(eves_team, "Mine", eve);

  struct Case {
    const char* what;
    std::string query;
    json vars;
  };
  const std::string states = "query($p: ID) { getStatesProject(project: $p) { id } }";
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
  };
  for (const auto& c : cases) {
    json r = board.run(eve, c.query, c.vars);
    EXPECT_TRUE(r.contains("errors")) << c.what << ": " << r.dump();
    EXPECT_EQ(r.dump().find("Secret plan"), std::string::npos) << c.what;
  }
  EXPECT_THROW(
      board.subscribe(eve, "subscription($t: ID!) { subTask(team: $t) { id } }", {{"t", team}}),
      gql::FieldError);

  // Lists without a space only ever cover the caller's own spaces.
  EXPECT_TRUE(board.data(eve, tasks_query(), json::object())["getTasksNew"].empty());
  EXPECT_TRUE(board.data(eve, "{ getTags { id } }")["getTags"].empty());
  // Nothing changed on Ada's side, and nobody signed in gets anything.
  auto mine = board.data(ada, "query($id: ID!) { getTask(id: $id) { name project { id } } }",
                         {{"id", task}})["getTask"];
  EXPECT_EQ(mine["name"], "Secret plan");
  EXPECT_EQ(mine["project"]["id"], space);
  EXPECT_EQ(board.columns(space).size(), 3u);
  EXPECT_NE(board.error("", tasks_query(), {{"project", space}}), "");
}

}  // namespace
}  // namespace brisklane::testing
