// Two teams side by side: no document operation reaches across the boundary.
#include <gtest/gtest.h>

#include "operations.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

using namespace docs;

TEST(TwoTeams, EveryDocumentOperationStopsAtTheTeamBoundary) {
  InProcessService s;
  std::string ada = s.user("Ada");
  std::string team = s.team("Acme", ada);
  std::string space = s.space(team, "Launch", ada);
  std::string folder = store::new_id();
  s.sql(
      "INSERT INTO folders (id, team_id, project_id, author_id, name, type, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, 'F', 'docs', '2026-01-01', '2026-01-01')",
      {folder, team, space, ada});
  std::string doc =
      s.list(ada, kSetWorkspace, {{"project", space}, {"title", "Secret plan"}})["id"];

  std::string eve = s.user("Eve");
  std::string eves_team = s.team("Elsewhere", eve);
  std::string eves_space = s.space(eves_team, "Mine", eve);
  std::string eves_doc = s.list(eve, kSetWorkspace, {{"project", eves_space}})["id"];

  struct Case {
    const char* what;
    const char* query;
    json vars;
  };
  const Case cases[] = {
      {"read one", kGetWall, {{"id", doc}}},
      {"list space", kGetWalls, {{"project", space}}},
      {"list folder", kGetWalls, {{"folder", folder}}},
      {"create in space", kSetWorkspace, {{"project", space}}},
      {"create in folder", kSetWorkspace, {{"folder", folder}}},
      {"take an id", kSetWorkspace, {{"id", doc}, {"project", eves_space}}},
      {"rename", kUpdateWall, {{"wall", doc}, {"title", "Mine now"}}},
      {"share", kUpdateWall, {{"wall", doc}, {"shared", true}}},
      {"pull into own space", kUpdateWall, {{"wall", doc}, {"project", eves_space}}},
      {"push own into theirs", kUpdateWall, {{"wall", eves_doc}, {"project", space}}},
      {"push own into folder", kUpdateWall, {{"wall", eves_doc}, {"folder", folder}}},
      {"delete", kDelWorkspace, {{"wall", doc}}},
      {"team of unshared", kGetTeamData, {{"doc", doc}}},
  };
  for (const auto& c : cases) {
    json r = s.run(eve, c.query, c.vars);
    bool refused = r.contains("errors") || r["data"].front().is_null();
    EXPECT_TRUE(refused) << c.what << ": " << r.dump();
    EXPECT_EQ(r.dump().find("Secret plan"), std::string::npos) << c.what;
    EXPECT_EQ(r.dump().find("Acme"), std::string::npos) << c.what;
  }
  EXPECT_THROW(s.subscribe(eve, kSubDoc, {{"team", team}}), gql::FieldError);
  // The public page of an unshared document says only that.
  EXPECT_EQ(s.run(eve, kGetWorkspace, {{"workspace", doc}}).dump().find("Secret"),
            std::string::npos);

  // Nothing changed on Ada's side, and a visitor gets nothing but the public page.
  json mine = s.list(ada, kGetWall, {{"id", doc}});
  EXPECT_EQ(mine["title"], "Secret plan");
  EXPECT_EQ(mine["shared"], false);
  EXPECT_EQ(mine["project"]["id"], space);
  EXPECT_NE(s.error("", kGetWall, {{"id", doc}}), "");
  EXPECT_NE(s.error("", kSetWorkspace, {{"project", space}}), "");
}

}  // namespace
}  // namespace brisklane::testing
