#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

class Spaces : public ::testing::Test {
 protected:
  Workspace w;
  std::string ann = w.user("Ann");
  std::string bob = w.user("Bob");
  std::string cid = w.user("Cid");
  std::string alpha = w.team("Alpha", ann, {bob, cid});

  std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  bool lists(const std::string& user, const std::string& space) {
    json spaces = w.data(user, kGetProjects)["getProjects"];
    for (const auto& p : spaces)
      if (p["id"] == space) return true;
    return false;
  }
};

TEST_F(Spaces, CreateWithMembersLogoAndColour) {
  json p = w.data(ann, kSetProject,
                  {{"name", " Launch "},
                   {"users", {ann, bob}},
                   {"color", "#FB8C72"},
                   {"logo", "data:image/png;base64,AA"}})["setProject"];
  EXPECT_EQ(p["name"], "Launch");
  EXPECT_EQ(p["isPersonal"], false);
  EXPECT_EQ(p["color"], "#FB8C72");
  EXPECT_EQ(p["logo"], "data:image/png;base64,AA");
  EXPECT_EQ(ids(p["users"]), sorted({ann, bob}));
  EXPECT_TRUE(lists(bob, p["id"]));
  EXPECT_FALSE(lists(cid, p["id"]));

  // The creator is always a member, even when left out of the list.
  p = w.data(ann, kSetProject, {{"name", "Solo"}, {"users", {bob}}})["setProject"];
  EXPECT_EQ(ids(p["users"]), sorted({ann, bob}));
}

TEST_F(Spaces, CreateRefusesBlankNamesAndOutsiders) {
  EXPECT_EQ(w.error(ann, kSetProject, {{"name", "  "}}), "Space name cannot be empty");
  std::string outsider = w.user("Out");
  w.team("Elsewhere", outsider);
  EXPECT_EQ(w.error(ann, kSetProject, {{"name", "X"}, {"users", {outsider}}}),
            "This user is not in the team");
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM projects WHERE name = 'X'"));
}

TEST_F(Spaces, EditRenamesAndChangesMembers) {
  std::string s = w.space(alpha, "Launch", ann, {bob});
  json p = w.data(bob, kEdiProject,
                  {{"id", s}, {"name", "Launch 2"}, {"users", {ann, bob, cid}}})["ediProject"];
  EXPECT_EQ(p["name"], "Launch 2");
  EXPECT_EQ(ids(p["users"]), sorted({ann, bob, cid}));

  // Dropping others is the creator's call.
  EXPECT_EQ(w.error(bob, kEdiProject, {{"id", s}, {"users", {ann, bob}}}),
            "Only the space's creator can remove members");
  p = w.data(ann, kEdiProject, {{"id", s}, {"users", {ann, bob}}})["ediProject"];
  EXPECT_EQ(ids(p["users"]), sorted({ann, bob}));
  EXPECT_FALSE(lists(cid, s));

  // Dropping oneself is leaving.
  p = w.data(bob, kEdiProject, {{"id", s}, {"users", {ann}}})["ediProject"];
  EXPECT_FALSE(lists(bob, s));
}

TEST_F(Spaces, PendingInviteesStayWhenLeftOutOfTheSelection) {
  std::string s = w.space(alpha, "Launch", ann);
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  json p = w.data(ann, kEdiProject, {{"id", s}, {"users", {ann}}})["ediProject"];
  ASSERT_EQ(p["users"].size(), 2u);
}

TEST_F(Spaces, LeavingKeepsTheSpaceForOthersAndTheLastOneOutDeletesIt) {
  std::string s = w.space(alpha, "Launch", ann, {bob});
  EXPECT_EQ(w.data(ann, kDelProject, {{"project", s}})["delProject"]["id"], s);
  EXPECT_FALSE(lists(ann, s));
  EXPECT_TRUE(lists(bob, s));
  w.data(bob, kDelProject, {{"project", s}});
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM projects WHERE id = ?", {s}));
}

TEST_F(Spaces, PersonalSpaceCannotBeLeftDeletedOrShared) {
  std::string mine = w.personal_space(alpha, ann);
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(w.error(ann, kDelProject, {{"project", mine}}),
            "Your personal space cannot be left or deleted");
  EXPECT_EQ(w.error(ann, kEdiProject, {{"id", mine}, {"users", {ann, bob}}}),
            "Your personal space cannot be shared");
  EXPECT_EQ(
      w.error(ann, kEdiProject, {{"id", mine}, {"newusers", {{{"email", "x@example.test"}}}}}),
      "Your personal space cannot be shared");
  EXPECT_EQ(w.error(ann, kEdiProject, {{"id", mine}, {"users", json::array()}}),
            "Your personal space cannot be shared");
  EXPECT_EQ(w.error(bob, kJoinProject, {{"project", mine}}), "No such space");
  EXPECT_EQ(w.error("", kGetProjectBasic, {{"id", mine}}), "No such space");
  // Renaming it is fine.
  EXPECT_EQ(w.data(ann, kEdiProject, {{"id", mine}, {"name", "Mine"}})["ediProject"]["name"],
            "Mine");
}

TEST_F(Spaces, PositionIsEachMembersOwn) {
  std::string s = w.space(alpha, "Launch", ann, {bob});
  EXPECT_EQ(w.data(ann, kUpdateSpacePosition,
                   {{"project", s}, {"position", 150.5}})["updateSpacePosition"],
            true);
  auto position_for = [&](const std::string& user) {
    json spaces = w.data(user, kGetProjects)["getProjects"];
    for (const auto& p : spaces)
      if (p["id"] == s) return p["position"];
    return json();
  };
  EXPECT_EQ(position_for(ann), 150.5);
  EXPECT_NE(position_for(bob), 150.5);
}

}  // namespace
}  // namespace brisklane::testing
