#include "board_fixture.hpp"

namespace brisklane::testing {

const char* const kTaskFields =
    "id idCode name color positionSection positionDuedate positionAsignee userPosition updatedAt "
    "deadline parentTask { id name } sprint { id } tags { id } priority stateProject { id icon "
    "value } files { id } users { id } project { id } completedAt recurrentFrequency "
    "recurrentAmount createdAt";

std::string tasks_query() {
  return std::string(
             "query GetTasksNew($project: ID, $stateProject: ID, $assignees: [ID], $duedate: "
             "String, $first: Int, $skip: Int, $sort: String, $sortDirection: String) { "
             "getTasksNew(project: $project, stateProject: $stateProject, assignees: $assignees, "
             "duedate: $duedate, first: $first, skip: $skip, sort: $sort, sortDirection: "
             "$sortDirection) { ") +
         kTaskFields + " } }";
}

std::string set_task_mutation() {
  return std::string(
             "mutation SetTask($id: ID, $stateProject: ID, $name: String!, $project: ID, $color: "
             "String, $sprint: ID, $users: [ID!], $deadline: DateTime, $priority: Int, $tags: "
             "[ID], $parentTask: ID, $positionSection: Float, $positionAsignee: Float, "
             "$positionDuedate: Float, $length: LengthInput) { setTask(id: $id, stateProject: "
             "$stateProject, name: $name, project: $project, color: $color, sprint: $sprint, "
             "users: $users, deadline: $deadline, priority: $priority, tags: $tags, parentTask: "
             "$parentTask, positionSection: $positionSection, positionAsignee: $positionAsignee, "
             "positionDuedate: $positionDuedate, length: $length) { ") +
         kTaskFields + " } }";
}

std::string edi_task_mutation() {
  return std::string(
             "mutation EdiTask($id: ID!, $stateProject: ID, $name: String, $color: String, "
             "$project: ID, $newproject: ID, $users: [ID], $deadline: DateTime, $priority: Int, "
             "$positionSection: Float, $tags: [ID], $sprint: ID, $parentTask: ID) { ediTask(id: "
             "$id, stateProject: $stateProject, name: $name, color: $color, project: $project, "
             "newproject: $newproject, users: $users, deadline: $deadline, priority: $priority, "
             "positionSection: $positionSection, tags: $tags, sprint: $sprint, parentTask: "
             "$parentTask) { ") +
         kTaskFields + " } }";
}

std::vector<std::string> Board::columns(const std::string& space) {
  std::vector<std::string> out;
  for (const auto& r : db().query(
           "SELECT id FROM state_types WHERE project_id = ? ORDER BY position, rowid", {space}))
    out.push_back(store::text(r, "id"));
  return out;
}

}  // namespace brisklane::testing
