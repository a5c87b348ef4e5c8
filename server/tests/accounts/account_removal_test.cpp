// Removing an account: the person's own data and every session go, what they made in shared
// spaces stays with the team, and nobody else's account or team is touched.
#include <gtest/gtest.h>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

std::int64_t count(InProcessService& s, const std::string& sql, const std::string& id) {
  return store::integer(*s.db().query_one("SELECT COUNT(*) AS n FROM " + sql, {id}), "n");
}

TEST(AccountRemoval, DeletesPersonalDataAndSessionsAndKeepsSharedWork) {
  InProcessService s;
  std::string ada = s.user("Ada"), bob = s.user("Bob"), eve = s.user("Eve");
  std::string solo = s.team("Solo", ada);
  std::string acme = s.team("Acme", ada, {bob});
  std::string other = s.team("Other", eve);
  std::string shared = s.space(acme, "Launch", ada, {bob});
  s.sql(
      "INSERT INTO tasks (id, project_id, author_id, name, created_at, updated_at) VALUES "
      "('task1', ?, ?, 'Ship it', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z')",
      {shared, ada});
  s.sql(
      "INSERT INTO settings (id, user_id, name, active, created_at, updated_at) VALUES "
      "('set1', ?, 'darkmode', 1, '', '')",
      {ada});
  s.app().services.sessions.open(ada);
  s.app().services.sessions.open(ada);
  s.app().services.sessions.open(eve);

  EXPECT_EQ(s.list(ada, client_operation("RemoveAccount")), true);

  EXPECT_EQ(count(s, "users WHERE id = ?", ada), 0);
  EXPECT_EQ(count(s, "sessions WHERE user_id = ?", ada), 0);
  EXPECT_EQ(count(s, "settings WHERE user_id = ?", ada), 0);
  EXPECT_EQ(count(s, "team_members WHERE user_id = ?", ada), 0);
  EXPECT_EQ(count(s, "projects WHERE is_personal = 1 AND author_id IS NULL AND team_id = ?", acme),
            0);
  EXPECT_EQ(count(s, "teams WHERE id = ?", solo), 0);  // nobody left to reach it
  // The shared space and its task stay with Bob's team, without an author.
  EXPECT_EQ(count(s, "tasks WHERE id = 'task1' AND author_id IS NULL AND project_id = ?", shared),
            1);
  EXPECT_EQ(s.list(bob, "{ getTeam { id } }")["id"], acme);
  // Eve and her team and session are untouched.
  EXPECT_EQ(count(s, "sessions WHERE user_id = ?", eve), 1);
  EXPECT_EQ(s.list(eve, "{ getTeam { id } }")["id"], other);
  // The removed account can do nothing more.
  EXPECT_NE(s.error(ada, "{ getUser { id } }"), "");
}

}  // namespace
}  // namespace brisklane::testing
