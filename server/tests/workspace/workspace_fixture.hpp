// The workspace tests run on the in-process service, where a team comes with a personal space
// for its owner and each member, as sign-up and joining make them.
#pragma once

#include <string>
#include <vector>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

class Workspace : public InProcessService {
 public:
  // A team with `owner` as owner, the members, and a personal space for each.
  std::string team(const std::string& name, const std::string& owner,
                   const std::vector<std::string>& members = {});
  std::string personal_space(const std::string& team, const std::string& user);
};

// Operation documents as the client sends them, read from its operation modules.
extern const char* const kUpdateTeam;
extern const char* const kAddUserTeam;
extern const char* const kRemoveUserTeam;
extern const char* const kLeaveTeam;
extern const char* const kConfigureWorkspace;
extern const char* const kSetProject;
extern const char* const kEdiProject;
extern const char* const kDelProject;
extern const char* const kUpdateSpacePosition;
extern const char* const kJoinProject;
extern const char* const kGetProjectBasic;
extern const char* const kGetProjects;
extern const char* const kSubTeam;
extern const char* const kSubProject;
extern const char* const kSubUser;

}  // namespace brisklane::testing
