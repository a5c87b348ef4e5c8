#include "workspace_fixture.hpp"

#include "domain/directory/records.hpp"
#include "support/client_documents.hpp"

namespace brisklane::testing {

// Read when the test binary starts: a renamed client operation fails every test loudly.
const char* const kUpdateTeam = client_operation("UpdateTeam").c_str();
const char* const kAddUserTeam = client_operation("AddUserTeam").c_str();
const char* const kRemoveUserTeam = client_operation("RemoveUserTeam").c_str();
const char* const kLeaveTeam = client_operation("LeaveTeam").c_str();
const char* const kConfigureWorkspace = client_operation("ConfigureWorkspace").c_str();
const char* const kSetProject = client_operation("SetProject").c_str();
const char* const kEdiProject = client_operation("EdiProject").c_str();
const char* const kDelProject = client_operation("DelProject").c_str();
const char* const kUpdateSpacePosition = client_operation("UpdateSpacePosition").c_str();
const char* const kJoinProject = client_operation("JoinProject").c_str();
const char* const kGetProjectBasic = client_operation("GetProjectBasic").c_str();
const char* const kGetProjects = client_operation("GetProjects").c_str();
const char* const kSubTeam = client_operation("SubTeam").c_str();
const char* const kSubProject = client_operation("SubProject").c_str();
const char* const kSubUser = client_operation("SubUser").c_str();

std::string Workspace::team(const std::string& name, const std::string& owner,
                            const std::vector<std::string>& members) {
  std::string id = domain::directory::create_team(db(), name, owner);
  domain::directory::create_project(db(), id, "Personal", owner, true);
  for (const auto& m : members) {
    domain::directory::add_team_member(db(), id, m);
    domain::directory::create_project(db(), id, "Personal", m, true);
  }
  return id;
}

std::string Workspace::personal_space(const std::string& team, const std::string& user) {
  auto row = db().query_one(
      "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id WHERE "
      "p.team_id = ? AND p.is_personal = 1 AND m.user_id = ?",
      {team, user});
  return row ? store::text(*row, "id") : "";
}

}  // namespace brisklane::testing
