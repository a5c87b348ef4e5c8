/*
 * Tests column (state) operations through GraphQL documents written here rather than read from the
 * client. Each fixture starts a space whose three default columns come from the service; the tests
 * cover where created columns land, renaming and icon validation, renumbering by reorder, deleting
 * a column while moving its tasks, and the fallback to the caller's personal space when no space
 * is given.
 */
#include <gtest/gtest.h>

#include "board_fixture.hpp"

namespace brisklane::testing {
namespace {

const char* kStates =
    "query GetStatesProject($project: ID) { getStatesProject(project: $project) "
    "{ id position icon value } }";
const char* kCreate =
    "mutation CreateState($value: String, $position: Int, $project: ID) { createState(value: "
    "$value, position: $position, project: $project) { id value position icon } }";
const char* kUpdate =
    "mutation UpdateState($state: ID!, $position: Int, $icon: Int, $value: String) { "
    "updateState(state: $state, position: $position, icon: $icon, value: $value) { id value "
    "position icon } }";
const char* kDelete =
    "mutation DeleteState($state: ID!) { deleteState(state: $state) { id value position icon } }";
const char* kReorder =
    "mutation UpdateStates($ids: [ID], $positions: [Int]) { updateStates(ids: $ids, positions: "
    "$positions) }";

class States : public ::testing::Test {
 protected:
  Board board;
  std::string ada = board.user("Ada");
  std::string team = board.team("Acme", ada);
  std::string space = board.space(team, "Launch", ada);

  std::vector<std::string> names() {
    std::vector<std::string> out;
    json states = board.data(ada, kStates, {{"project", space}})["getStatesProject"];
    for (const auto& s : states) out.push_back(s["value"].get<std::string>());
    return out;
  }
};

TEST_F(States, CreateAppendsAfterTheHighestPositionUnlessOneIsGiven) {
  // Moving the last column to position 7 means a column created without a position must land at 8,
  // one past the highest.
  board.db().execute("UPDATE state_types SET position = 7 WHERE id = ?",
                     {board.columns(space).back()});
  auto made = board.data(ada, kCreate, {{"project", space}, {"value", "QA"}})["createState"];
  EXPECT_EQ(made["position"], 8);
  // A column created without an icon gets icon 1.
  EXPECT_EQ(made["icon"], 1);
  auto placed = board.data(ada, kCreate, {{"project", space}, {"value", "Ideas"}, {"position", 0}});
  EXPECT_EQ(placed["createState"]["position"], 0);
  // A name made only of whitespace counts as empty and is refused.
  EXPECT_EQ(board.error(ada, kCreate, {{"project", space}, {"value", "  \n"}}),
            "The section needs a name");
}

TEST_F(States, RenameRecolourAndReorder) {
  auto ids = board.columns(space);
  auto renamed = board.data(ada, kUpdate, {{"state", ids[0]}, {"value", "Backlog\n\n"}});
  EXPECT_EQ(renamed["updateState"]["value"], "Backlog");  // trailing line breaks dropped
  auto iconed = board.data(ada, kUpdate, {{"state", ids[0]}, {"icon", 4}})["updateState"];
  EXPECT_EQ(iconed["icon"], 4);
  EXPECT_EQ(iconed["value"], "Backlog");  // fields not sent stay
  // Both 0 and 13 fall outside the range of 1 to 12.
  for (int icon : {0, 13})
    EXPECT_EQ(board.error(ada, kUpdate, {{"state", ids[0]}, {"icon", icon}}),
              "The icon must be 1 to 12");

  // The third column dragged to the front: every column renumbered 1..n.
  auto r = board.data(ada, kReorder, {{"ids", {ids[2], ids[0], ids[1]}}, {"positions", {1, 2, 3}}});
  EXPECT_EQ(r["updateStates"], true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Completed", "Backlog", "In Progress"}));
  // Two ids with one position are refused rather than partly applied.
  EXPECT_EQ(board.error(ada, kReorder, {{"ids", {ids[0], ids[1]}}, {"positions", {1}}}),
            "ids and positions must be lists of the same length");
}

TEST_F(States, DeletingAColumnMovesItsTasksToTheLeftmostRemainingOne) {
  auto ids = board.columns(space);
  auto made = board.data(ada, set_task_mutation(),
                         {{"name", "Ship it"}, {"project", space}, {"stateProject", ids[1]}});
  std::string task = made["setTask"]["id"];
  // The subscription starts after the task exists, so the only event expected is the move that the
  // deletion causes.
  auto sub = board.subscribe(ada,
                             "subscription SubTask($team: ID!) { subTask(team: $team) { id "
                             "stateProject { id } } }",
                             {{"team", team}});

  // The middle column, which holds the task, is deleted.
  auto deleted = board.data(ada, kDelete, {{"state", ids[1]}})["deleteState"];
  EXPECT_EQ(deleted["id"], ids[1]);
  EXPECT_EQ(names(), (std::vector<std::string>{"To Do", "Completed"}));
  auto got = board.data(ada, tasks_query(), {{"stateProject", ids[0]}})["getTasksNew"];
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["id"], task);
  // Boards that hold the task learn where it went.
  auto events = sub->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["data"]["subTask"]["stateProject"]["id"], ids[0]);

  // Deleting To Do moves the task once more, this time into Completed; the last remaining column
  // then cannot be deleted.
  board.data(ada, kDelete, {{"state", ids[0]}});
  EXPECT_EQ(board.error(ada, kDelete, {{"state", ids[2]}}), "A space needs at least one section");
  EXPECT_EQ(names(), (std::vector<std::string>{"Completed"}));
  // The task survives both deletions.
  EXPECT_EQ(board.data(ada, tasks_query(), {{"project", space}})["getTasksNew"].size(), 1u);
}

TEST_F(States, WithoutASpaceTheCallersPersonalSpaceIsListed) {
  // The space is marked personal directly in storage. A query without a space must then list this
  // space's columns, not Launch's, which is why the first id is compared.
  std::string personal = board.space(team, "ignored", ada);
  board.db().execute("UPDATE projects SET is_personal = 1 WHERE id = ?", {personal});
  auto got = board.data(ada, kStates, json::object())["getStatesProject"];
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0]["id"], board.columns(personal)[0]);
}

}  // namespace
}  // namespace brisklane::testing
