/*
 * Checks that one team cannot read or change another team through the workspace GraphQL API. Ann,
 * in Alpha, tries a list of operations against Zed's team Beta, its space, its personal space, or
 * Zed himself. Visitors without a session try the mutating operations and must be asked to sign
 * in. A refusal is not enough on its own: a JSON snapshot of teams, memberships, projects, project
 * members and users' current teams must match the one taken before, and no mail may be sent.
 */
#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

// Ann works in Alpha; Zed owns Beta. Nothing of Beta may be read or changed from Alpha.
class Access : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so w must come first: the users, teams and space
  // below are created through it, and each refers to ones made above it.
  Workspace w;
  std::string ann = w.user("Ann");
  std::string zed = w.user("Zed");
  std::string alpha = w.team("Alpha", ann);
  std::string beta = w.team("Beta", zed);
  std::string beta_space = w.space(beta, "Secret", zed);

  // Serialises five tables in a fixed order, each with ORDER BY, so equal data always gives an
  // equal string. Each column becomes a JSON string, integer, double or null, by which alternative
  // of the variant it holds.
  std::string snapshot() {
    json out = json::array();
    for (const char* sql :
         {"SELECT id, name, url, logo, onboarding, author_id FROM teams ORDER BY id",
          "SELECT team_id, user_id, invited, role FROM team_members ORDER BY team_id, user_id",
          "SELECT id, name, logo FROM projects ORDER BY id",
          "SELECT project_id, user_id, position FROM project_members ORDER BY project_id, "
          "user_id",
          "SELECT id, current_team_id FROM users ORDER BY id"})
      for (const auto& row : w.db().query(sql)) {
        json r = json::object();
        for (const auto& [k, v] : row)
          r[k] = std::holds_alternative<std::string>(v)    ? json(std::get<std::string>(v))
                 : std::holds_alternative<std::int64_t>(v) ? json(std::get<std::int64_t>(v))
                 : std::holds_alternative<double>(v)       ? json(std::get<double>(v))
                                                           : json(nullptr);
        out.push_back(r);
      }
    return out.dump();
  }
};

TEST_F(Access, EveryOperationRefusesTheOtherTeam) {
  json onboarding = {{"role", "x"}, {"initialModal", true}};
  struct Case {
    const char* name;
    const char* query;
    json variables;
  };
  // Every case aims at Beta's team, space, personal space or owner, or tries to put Ann and Zed in
  // one space.
  const Case cases[] = {
      {"rename team", kUpdateTeam, {{"team", beta}, {"name", "Mine"}}},
      {"switch into team", kUpdateTeam, {{"team", beta}, {"user", ann}}},
      {"take team address", kUpdateTeam, {{"team", beta}, {"url", "taken"}}},
      {"kick owner", kUpdateTeam, {{"team", beta}, {"kick", zed}}},
      {"remove member", kRemoveUserTeam, {{"team", beta}, {"user", zed}}},
      {"leave team", kLeaveTeam, {{"team", beta}}},
      {"configure", kConfigureWorkspace, {{"team", beta}, {"onboarding", onboarding}}},
      {"edit space", kEdiProject, {{"id", beta_space}, {"name", "Mine"}}},
      {"join space by edit", kEdiProject, {{"id", beta_space}, {"users", {ann, zed}}}},
      {"leave space", kDelProject, {{"project", beta_space}}},
      {"reorder space", kUpdateSpacePosition, {{"project", beta_space}, {"position", 1.5}}},
      {"space with outsider", kSetProject, {{"name", "Mixed"}, {"users", {ann, zed}}}},
      {"add by id", kAddUserTeam, {{"id", zed}}},
      {"join personal space", kJoinProject, {{"project", w.personal_space(beta, zed)}}},
      {"join space by its id", kJoinProject, {{"project", beta_space}}},
      {"peek personal space", kGetProjectBasic, {{"id", w.personal_space(beta, zed)}}},
  };
  std::string before = snapshot();
  for (const auto& c : cases) {
    // w.error yields the first error message, empty when there is none, so any non-empty text
    // counts as a refusal.
    EXPECT_NE(w.error(ann, c.query, c.variables), "") << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
  }
  // None of the attempts may have mailed an invitation or anything else.
  EXPECT_TRUE(w.outbox().empty());
}

TEST_F(Access, VisitorsAreAskedToSignIn) {
  const std::pair<const char*, json> cases[] = {
      {kUpdateTeam, {{"team", alpha}, {"name", "X"}}},
      {kAddUserTeam, {{"email", "a@example.test"}}},
      {kRemoveUserTeam, {{"team", alpha}, {"user", ann}}},
      {kLeaveTeam, {{"team", alpha}}},
      {kSetProject, {{"name", "X"}}},
      {kEdiProject, {{"id", beta_space}, {"name", "X"}}},
      {kDelProject, {{"project", beta_space}}},
      {kUpdateSpacePosition, {{"project", beta_space}, {"position", 1.0}}},
      {kJoinProject, {{"project", beta_space}}},
  };
  std::string before = snapshot();
  for (const auto& [query, variables] : cases) {
    // An empty user id runs the operation without a session; each must fail with UNAUTHENTICATED
    // and change no row.
    json r = w.run("", query, variables);
    ASSERT_TRUE(r.contains("errors")) << query;
    EXPECT_EQ(r["errors"][0]["extensions"]["code"], "UNAUTHENTICATED") << query;
  }
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace brisklane::testing
