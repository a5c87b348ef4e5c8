/*
 * Builds the text of the GraphQL operations the tests send, splicing shared field selections into
 * each at compile time, and gives the Workspace fixture two helpers that work on the database
 * directly. `team()` creates a team and then a personal space for the owner and for each member.
 * `personal_space()` finds such a space again by team and user.
 */
#include "workspace_fixture.hpp"

#include "domain/directory/records.hpp"

namespace brisklane::testing {

// A macro rather than a constant, so adjacent string literals can join it into each operation at
// compile time; a `const char*` cannot be spliced that way.
#define TEAM_DATA                                                                               \
  "id logo url name ambientAnswers brainMention reportsAi onboarding { role teamSize workType " \
  "currentTools interestedFeatures setupWorkspace configureWorkspace initialModal createdAt "   \
  "updatedAt } users { id } createdAt"
#define PROJECT_DATA                                                                               \
  "id name isPersonal logo color position updated unread lastMessage createdAt users { id isAuth " \
  "}"
// Selection for user payloads, used here only by `kSubUser`.
#define USER_DATA                                                                               \
  "id email language theme settings{ id name active } firstname lastname role profileImg "      \
  "logged login createdAt deviceId onboardingChecklist { learnBasics inviteTeam joinCommunity " \
  "checkoutAiAgents askAiForHelp downloadApp personalizePlatform dismissed }"

// Runtime copies of the team and project selections, for code that needs them as values rather
// than as literals.
const char* const kTeamData = TEAM_DATA;
const char* const kProjectData = PROJECT_DATA;
// Only `$team` is non-null (`ID!`), so every other argument may be left out of the variables.
const char* const kUpdateTeam =
    "mutation UpdateTeam($team: ID!, $logo: String, $url: String, $user: ID, $kick: ID, $name: "
    "String, $type: String, $ambientAnswers: Boolean, $brainMention: Boolean, $reportsAi: "
    "Boolean) { updateTeam(team: $team, logo: $logo, url: $url, user: $user, kick: $kick, name: "
    "$name, type: $type, ambientAnswers: $ambientAnswers, brainMention: $brainMention, "
    "reportsAi: $reportsAi) { " TEAM_DATA " } }";
const char* const kAddUserTeam =
    "mutation AddUserTeam($text: String, $email: String, $id: ID, $type: String) { "
    "addUserTeam(text: $text, email: $email, id: $id, type: $type) { " TEAM_DATA " } }";
const char* const kRemoveUserTeam =
    "mutation RemoveUserTeam($user: ID!, $team: ID!) { removeUserTeam(user: $user, team: $team) "
    "{ " TEAM_DATA " } }";
const char* const kLeaveTeam =
    "mutation LeaveTeam($team: ID!) { leaveTeam(team: $team) { " TEAM_DATA " } }";
const char* const kConfigureWorkspace =
    "mutation ConfigureWorkspace($team: ID!, $onboarding: TeamOnboardingInput!) { "
    "configureWorkspace(team: $team, onboarding: $onboarding) { " TEAM_DATA " } }";
// Only `$name` is required; existing members go in `$users` as IDs and new ones in `$newusers` as
// `Employee` inputs.
const char* const kSetProject =
    "mutation SetProject($name: String!, $description: String, $users: [ID!], $newusers: "
    "[Employee], $logo: String, $color: String, $type: String) { setProject(name: $name, "
    "description: $description, users: $users, newusers: $newusers, logo: $logo, color: $color, "
    "type: $type) { " PROJECT_DATA " } }";
// `$users` is `[ID]` here but `[ID!]` in SetProject, so the two lists differ in whether they admit
// null entries.
const char* const kEdiProject =
    "mutation EdiProject($id: ID!, $name: String, $description: String, $logo: String, "
    "$newusers: [Employee], $users: [ID], $type: String) { ediProject(id: $id, name: $name, "
    "description: $description, logo: $logo, newusers: $newusers, users: $users, type: $type) "
    "{ " PROJECT_DATA " } }";
const char* const kDelProject =
    "mutation DelProject($project: ID!) { delProject(project: $project) { id } }";
// No selection set follows `updateSpacePosition`, so the field must return a scalar.
const char* const kUpdateSpacePosition =
    "mutation UpdateSpacePosition($project: ID!, $position: Float!) { "
    "updateSpacePosition(project: $project, position: $position) }";
const char* const kJoinProject =
    "mutation JoinProject($project: ID!) { joinProject(project: $project) { id } }";
const char* const kGetProjectBasic =
    "query GetProjectBasic($id: ID!) { getProjectBasic(id: $id) { id name logo color } }";
const char* const kGetProjects = "query GetProjects { getProjects { " PROJECT_DATA " } }";
const char* const kSubTeam =
    "subscription SubTeam($user: ID!) { subTeam(user: $user) { " TEAM_DATA " } }";
const char* const kSubProject = "subscription SubProject { subProject { " PROJECT_DATA " } }";
const char* const kSubUser =
    "subscription SubUser($team: ID!) { subUser(team: $team) { " USER_DATA " } }";

// The team must be created first, because its returned id is what every later membership and
// personal-space call is keyed on.
std::string Workspace::team(const std::string& name, const std::string& owner,
                            const std::vector<std::string>& members) {
  std::string id = domain::directory::create_team(db(), name, owner);
  // The trailing `true` marks the project as personal; the owner gets one just as each member does
  // below.
  domain::directory::create_project(db(), id, "Personal", owner, true);
  for (const auto& m : members) {
    domain::directory::add_team_member(db(), id, m);
    // A member's personal space is created right after they join, matching what joining gives
    // them.
    domain::directory::create_project(db(), id, "Personal", m, true);
  }
  return id;
}

std::string Workspace::personal_space(const std::string& team, const std::string& user) {
  // The join on `project_members` restricts the result to personal projects in this team that have
  // the user as a member.
  auto row = db().query_one(
      "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id WHERE "
      "p.team_id = ? AND p.is_personal = 1 AND m.user_id = ?",
      {team, user});
  // An empty string means no personal space matched.
  return row ? store::text(*row, "id") : "";
}

}  // namespace brisklane::testing
