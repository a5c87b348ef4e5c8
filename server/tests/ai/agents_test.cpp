// The team's agents: each switch is stored on the team it names, read back by its members, and
// out of reach of anyone outside the team.
#include <gtest/gtest.h>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

TEST(AiAgents, SwitchesAreStoredPerTeamAndOnlyByItsMembers) {
  InProcessService s;
  std::string ada = s.user("Ada"), bob = s.user("Bob"), eve = s.user("Eve");
  std::string team = s.team("Acme", ada, {bob});
  std::string eves = s.team("Other", eve);
  const std::string& update = client_operation("UpdateTeam");

  json off = s.list(ada, "{ getTeam { ambientAnswers reportsAi } }");
  EXPECT_EQ(off["ambientAnswers"], false);
  EXPECT_EQ(off["reportsAi"], false);

  json on = s.list(ada, update, {{"team", team}, {"ambientAnswers", true}});
  EXPECT_EQ(on["ambientAnswers"], true);
  EXPECT_EQ(on["reportsAi"], false);  // a flag not sent stays as it was
  s.list(bob, update, {{"team", team}, {"reportsAi", true}});
  json seen = s.list(bob, "{ getTeam { ambientAnswers reportsAi } }");
  EXPECT_EQ(seen["ambientAnswers"], true);
  EXPECT_EQ(seen["reportsAi"], true);

  // Eve's team keeps its own switches, and she cannot flip Acme's.
  EXPECT_EQ(s.list(eve, "{ getTeam { ambientAnswers } }")["ambientAnswers"], false);
  EXPECT_NE(s.error(eve, update, {{"team", team}, {"ambientAnswers", false}}), "");
  EXPECT_EQ(s.list(ada, "{ getTeam { ambientAnswers } }")["ambientAnswers"], true);
  (void)eves;
}

}  // namespace
}  // namespace brisklane::testing
