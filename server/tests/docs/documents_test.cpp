// Documents through the operations the client sends: creation and its placement, changes and
// moves, the public page, deletion and the live events.
#include <gtest/gtest.h>

#include "domain/directory/records.hpp"
#include "operations.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

using namespace docs;

class Documents : public ::testing::Test {
 protected:
  InProcessService s;
  std::string ann = s.user("Ann");
  std::string bob = s.user("Bob");
  std::string team = s.team("Acme", ann, {bob});
  std::string space = s.space(team, "Launch", ann, {bob});
  std::string other_space = s.space(team, "Ops", ann);

  std::string folder(const std::string& in_space, const char* type = "docs") {
    std::string id = store::new_id();
    s.sql(
        "INSERT INTO folders (id, team_id, project_id, author_id, name, type, created_at, "
        "updated_at) VALUES (?, ?, ?, ?, 'F', ?, '2026-01-01', '2026-01-01')",
        {id, team, in_space, ann, type});
    return id;
  }
  json create(const json& vars) { return s.list(ann, kSetWorkspace, vars); }
  json update(const json& vars) { return s.list(ann, kUpdateWall, vars); }
};

TEST_F(Documents, CreationKeepsTheClientsIdAndPlacesTheDocument) {
  std::string f = folder(space);
  json in_space = create({{"id", "c1234567890abcdefghijklmn"}, {"project", space}});
  EXPECT_EQ(in_space["id"], "c1234567890abcdefghijklmn");
  EXPECT_TRUE(in_space["title"].is_null());
  EXPECT_EQ(in_space["shared"], false);
  EXPECT_EQ(in_space["project"]["id"], space);
  EXPECT_TRUE(in_space["folder"].is_null());

  // A folder alone names its space too.
  json in_folder = create({{"id", "cfolderdoc"}, {"folder", f}, {"title", "Plan"}});
  EXPECT_EQ(in_folder["project"]["id"], space);
  EXPECT_EQ(in_folder["folder"]["id"], f);
  EXPECT_EQ(ids(s.list(bob, kGetWalls, {{"folder", f}})), std::vector<std::string>{"cfolderdoc"});
  EXPECT_EQ(ids(s.list(bob, kGetWalls, {{"project", space}})),
            std::vector<std::string>{"c1234567890abcdefghijklmn"});

  // Without a space, the author's personal space takes it.
  domain::directory::ensure_personal_space(s.db(), team, ann);
  std::string personal = store::text(
      *s.db().query_one("SELECT p.id FROM projects p JOIN project_members m ON m.project_id = "
                        "p.id AND m.user_id = ? WHERE p.team_id = ? AND p.is_personal = 1",
                        {ann, team}),
      "id");
  EXPECT_EQ(create({{"id", "cloose"}})["project"]["id"], personal);

  json linked = create({{"title", "Sheet"},
                        {"project", space},
                        {"description", " https://docs.google.com/spreadsheets/d/1 "}});
  EXPECT_EQ(linked["description"], "https://docs.google.com/spreadsheets/d/1");
  EXPECT_EQ(linked["id"].get<std::string>().size(), 24u);
}

TEST_F(Documents, BadInputIsRefusedWithAReason) {
  create({{"id", "ctaken"}, {"project", space}});
  struct Case {
    const char* what;
    json vars;
    const char* error;
  };
  const Case cases[] = {
      {"taken id",
       {{"id", "ctaken"}, {"project", space}},
       "A document with this id already exists"},
      {"id with a path", {{"id", "../x"}, {"project", space}}, "letters, digits and dashes"},
      {"plain address", {{"project", space}, {"description", "http://x.test"}}, "https://"},
      {"script address", {{"project", space}, {"description", "javascript:alert(1)"}}, "https://"},
      {"files folder", {{"folder", folder(space, "files")}}, "does not hold documents"},
      {"folder of another space",
       {{"folder", folder(other_space)}, {"project", space}},
       "another space"},
      {"long title", {{"project", space}, {"title", std::string(600, 'x')}}, "too long"},
  };
  for (const auto& c : cases)
    EXPECT_NE(s.error(ann, kSetWorkspace, c.vars).find(c.error), std::string::npos) << c.what;
  EXPECT_EQ(s.list(ann, kGetWalls, {{"project", space}}).size(), 1u);
}

TEST_F(Documents, ChangesAndMovesKeepFoldersInTheirSpace) {
  std::string f = folder(space);
  std::string g = folder(other_space);
  std::string id = create({{"folder", f}, {"title", "Plan"}})["id"];

  json changed = update(
      {{"wall", id}, {"title", "Plan B"}, {"emoji", "📊"}, {"cover", "/c.png"}, {"shared", true}});
  EXPECT_EQ(changed["title"], "Plan B");
  EXPECT_EQ(changed["emoji"], "📊");
  EXPECT_EQ(changed["shared"], true);
  EXPECT_EQ(changed["folder"]["id"], f);  // fields not sent stay

  EXPECT_NE(s.error(ann, kUpdateWall, {{"wall", id}, {"folder", g}}).find("another space"),
            std::string::npos);
  EXPECT_TRUE(update({{"wall", id}, {"folder", nullptr}})["folder"].is_null());

  // A move to another space leaves the old space's folder behind, or lands in a folder there.
  update({{"wall", id}, {"folder", f}});
  json moved = update({{"wall", id}, {"project", other_space}});
  EXPECT_EQ(moved["project"]["id"], other_space);
  EXPECT_TRUE(moved["folder"].is_null());
  moved = update({{"wall", id}, {"project", space}, {"folder", f}});
  EXPECT_EQ(moved["folder"]["id"], f);
  EXPECT_EQ(update({{"wall", id}, {"emoji", nullptr}})["emoji"], nullptr);
}

TEST_F(Documents, ThePublicPageShowsOnlySharedDocuments) {
  s.sql("UPDATE teams SET logo = 'https://cdn.test/logo.png' WHERE id = ?", {team});
  std::string id = create({{"project", space}, {"title", "Handbook"}})["id"];
  s.sql("UPDATE walls SET description = '[{\"type\":\"paragraph\"}]' WHERE id = ?", {id});

  json hidden = s.list("", kGetWorkspace, {{"workspace", id}});
  EXPECT_EQ(hidden["shared"], false);
  EXPECT_TRUE(hidden["title"].is_null());
  EXPECT_TRUE(hidden["description"].is_null());
  EXPECT_TRUE(s.list("", kGetTeamData, {{"doc", id}}).is_null());

  update({{"wall", id}, {"shared", true}});
  json shown = s.list("", kGetWorkspace, {{"workspace", id}});
  EXPECT_EQ(shown["title"], "Handbook");
  EXPECT_EQ(shown["description"], "[{\"type\":\"paragraph\"}]");
  json face = s.list("", kGetTeamData, {{"doc", id}});
  EXPECT_EQ(face["name"], "Acme");
  EXPECT_EQ(face["logo"], "https://cdn.test/logo.png");
  // A visitor cannot walk from the public record into the team.
  json walked = s.run("",
                      "query($w: ID!) { getWorkspace(workspace: $w) { project { name } author "
                      "{ email } } }",
                      {{"w", id}});
  EXPECT_EQ(walked.dump().find("Launch"), std::string::npos) << walked.dump();

  EXPECT_TRUE(s.list("", kGetWorkspace, {{"workspace", "nosuchdoc"}}).is_null());
}

TEST_F(Documents, DeletionRemovesTheDocumentAndItsRoom) {
  std::string id = create({{"project", space}})["id"];
  s.sql("INSERT INTO room_updates (room, state) VALUES (?, x'00')", {"doc:" + id});
  EXPECT_EQ(s.list(bob, kDelWorkspace, {{"wall", id}})["id"], id);
  EXPECT_NE(s.error(ann, kGetWall, {{"id", id}}), "");
  EXPECT_FALSE(s.db().query_one("SELECT 1 FROM room_updates WHERE room = ?", {"doc:" + id}));
}

TEST_F(Documents, LiveEventsReachTheSpacesMembersOnly) {
  std::string cid = s.user("Cid");
  s.sql("INSERT INTO team_members (team_id, user_id, created_at) VALUES (?, ?, '2026-01-01')",
        {team, cid});
  auto to_bob = s.subscribe(bob, kSubDoc, {{"team", team}});
  auto to_cid = s.subscribe(cid, kSubDoc, {{"team", team}});
  std::string id = create({{"project", space}, {"title", "Notes"}})["id"];
  update({{"wall", id}, {"title", "Minutes"}});
  auto events = to_bob->events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["data"]["subDoc"]["title"], "Minutes");
  EXPECT_TRUE(to_cid->events().empty());  // in the team, not in the space
}

}  // namespace
}  // namespace brisklane::testing
