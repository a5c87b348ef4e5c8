/*
 * Exercises space creation, editing, membership, leaving, personal spaces, default board columns,
 * per-member ordering and the space list. Each test sends GraphQL requests as a named user through
 * the Workspace fixture: w.data returns the data object and w.error returns the error message. The
 * tests check the returned JSON and, where a refused request must leave no trace, read the
 * database rows directly. Each test gets a fresh Spaces fixture with three users, where Ann owns
 * team Alpha and Bob and Cid are its members. Member ids are compared after sorting, so the order
 * the server returns them in does not matter.
 */
#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

class Spaces : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so w must stay first: every later initialiser calls
  // into it, and alpha needs all three user ids already made.
  Workspace w;
  std::string ann = w.user("Ann");
  std::string bob = w.user("Bob");
  std::string cid = w.user("Cid");
  std::string alpha = w.team("Alpha", ann, {bob, cid});

  // Takes its argument by value and returns it sorted, so a braced list like {ann, bob} can be
  // compared with sorted_ids output.
  std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  // True when the user's getProjects answer has an entry whose id equals space; scanning the whole
  // list also shows that a space is hidden from someone without access.
  bool lists(const std::string& user, const std::string& space) {
    json spaces = w.data(user, kGetProjects)["getProjects"];
    for (const auto& p : spaces)
      if (p["id"] == space) return true;
    return false;
  }
};

TEST_F(Spaces, CreateWithMembersLogoAndColour) {
  // The name is sent padded and must come back as "Launch", so creation trims it; Cid is in the
  // team but not picked, so the space must not appear in his list.
  json p = w.data(ann, kSetProject,
                  {{"name", " Launch "},
                   {"users", {ann, bob}},
                   {"color", "#FB8C72"},
                   {"logo", "data:image/png;base64,AA"}})["setProject"];
  EXPECT_EQ(p["name"], "Launch");
  EXPECT_EQ(p["isPersonal"], false);
  EXPECT_EQ(p["color"], "#FB8C72");
  EXPECT_EQ(p["logo"], "data:image/png;base64,AA");
  EXPECT_EQ(sorted_ids(p["users"]), sorted({ann, bob}));
  EXPECT_TRUE(lists(bob, p["id"]));
  EXPECT_FALSE(lists(cid, p["id"]));

  // The creator is always a member, even when left out of the list.
  p = w.data(ann, kSetProject, {{"name", "Solo"}, {"users", {bob}}})["setProject"];
  EXPECT_EQ(sorted_ids(p["users"]), sorted({ann, bob}));
}

TEST_F(Spaces, CreateRefusesBlankNamesAndOutsiders) {
  // A whitespace-only name counts as blank. Out then owns a separate team, so passing that
  // existing user as a member must still fail.
  EXPECT_EQ(w.error(ann, kSetProject, {{"name", "  "}}), "Space name cannot be empty");
  std::string outsider = w.user("Out");
  w.team("Elsewhere", outsider);
  EXPECT_EQ(w.error(ann, kSetProject, {{"name", "X"}, {"users", {outsider}}}),
            "This user is not in the team");
  // query_one yields nothing when no row matches, which shows the refused creation stored no
  // project.
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM projects WHERE name = 'X'"));
}

TEST_F(Spaces, OverlongNamesAreRefusedAndNothingIsStored) {
  // 5000 characters is refused both on create and on rename, while a rename to exactly 100
  // characters succeeds, so 100 is accepted and no stored name may exceed it.
  const std::string overlong(5000, 'x');
  EXPECT_EQ(w.error(ann, kSetProject, {{"name", overlong}}), "Space name is too long");
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM projects WHERE length(name) > 100"));
  std::string s = w.space(alpha, "Launch", ann);
  EXPECT_EQ(w.error(ann, kEdiProject, {{"id", s}, {"name", overlong}}), "Space name is too long");
  json renamed = w.data(ann, kEdiProject, {{"id", s}, {"name", std::string(100, 'y')}});
  EXPECT_EQ(renamed["ediProject"]["name"], std::string(100, 'y'));
}

TEST_F(Spaces, EditRenamesAndChangesMembers) {
  // Bob is a member, not the creator, yet may rename and add Cid; only his removals of others are
  // restricted below.
  std::string s = w.space(alpha, "Launch", ann, {bob});
  json p = w.data(bob, kEdiProject,
                  {{"id", s}, {"name", "Launch 2"}, {"users", {ann, bob, cid}}})["ediProject"];
  EXPECT_EQ(p["name"], "Launch 2");
  EXPECT_EQ(sorted_ids(p["users"]), sorted({ann, bob, cid}));

  // Dropping others is the creator's call.
  EXPECT_EQ(w.error(bob, kEdiProject, {{"id", s}, {"users", {ann, bob}}}),
            "Only the space's creator can remove members");
  p = w.data(ann, kEdiProject, {{"id", s}, {"users", {ann, bob}}})["ediProject"];
  EXPECT_EQ(sorted_ids(p["users"]), sorted({ann, bob}));
  EXPECT_FALSE(lists(cid, s));

  // Dropping oneself is leaving.
  p = w.data(bob, kEdiProject, {{"id", s}, {"users", {ann}}})["ediProject"];
  EXPECT_FALSE(lists(bob, s));
}

TEST_F(Spaces, PendingInviteesStayWhenLeftOutOfTheSelection) {
  std::string s = w.space(alpha, "Launch", ann);
  // The invite goes to an email address that belongs to none of the fixture's users; the next edit
  // lists only Ann, yet two users remain, so a pending invitee is not dropped by a selection that
  // omits them.
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", "new@example.test"}}}}});
  json p = w.data(ann, kEdiProject, {{"id", s}, {"users", {ann}}})["ediProject"];
  ASSERT_EQ(p["users"].size(), 2u);
}

TEST_F(Spaces, LeavingKeepsTheSpaceForOthersAndTheLastOneOutDeletesIt) {
  // Leaving returns the space's id and removes only Ann, so the space survives for Bob; when Bob,
  // the last member, leaves too, the projects row itself is gone.
  std::string s = w.space(alpha, "Launch", ann, {bob});
  EXPECT_EQ(w.data(ann, kDelProject, {{"project", s}})["delProject"]["id"], s);
  EXPECT_FALSE(lists(ann, s));
  EXPECT_TRUE(lists(bob, s));
  w.data(bob, kDelProject, {{"project", s}});
  EXPECT_FALSE(w.db().query_one("SELECT 1 FROM projects WHERE id = ?", {s}));
}

TEST_F(Spaces, PersonalSpaceCannotBeLeftDeletedOrShared) {
  // The checks show Ann's personal space refuses leaving, and refuses sharing through users,
  // newusers or even an empty users list. Bob, and a request sent with an empty user, are told it
  // does not exist.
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

// The board numbers columns from 1 and completes tasks in the column named "Completed".
TEST_F(Spaces, NewSpaceGetsTheBoardsDefaultColumns) {
  json p = w.data(ann, kSetProject, {{"name", "Launch"}})["setProject"];
  json states =
      w.data(ann, "query S($p: ID) { getStatesProject(project: $p) { value position icon } }",
             {{"p", p["id"]}})["getStatesProject"];
  EXPECT_EQ(states, json::parse(R"([{"value": "To Do", "position": 1, "icon": 1},
                                    {"value": "In Progress", "position": 2, "icon": 3},
                                    {"value": "Completed", "position": 3, "icon": 4}])"));
}

TEST_F(Spaces, PositionIsEachMembersOwn) {
  std::string s = w.space(alpha, "Launch", ann, {bob});
  // Ann sets her own ordering value to 150.5, and Bob's entry for the same space must show a
  // different value, so position is kept per member rather than on the space.
  EXPECT_EQ(w.data(ann, kUpdateSpacePosition,
                   {{"project", s}, {"position", 150.5}})["updateSpacePosition"],
            true);
  // Returns the position from the user's list, or a null json when the space is not listed.
  auto position_for = [&](const std::string& user) {
    json spaces = w.data(user, kGetProjects)["getProjects"];
    for (const auto& p : spaces)
      if (p["id"] == s) return p["position"];
    return json();
  };
  EXPECT_EQ(position_for(ann), 150.5);
  EXPECT_NE(position_for(bob), 150.5);
}

// The list is loaded for all spaces at once; each entry must match what the same space answers on
// its own, with members, unread counts and the viewer's own settings, in the viewer's order.
TEST_F(Spaces, ListMatchesEachSpaceAnsweredAlone) {
  // Both queries share one field set, so their answers can be compared key by key, nested users
  // with their settings and onboarding checklist included.
  const std::string fields =
      "id name isPersonal logo color position updated unread lastMessage createdAt users { id "
      "email firstname lastname isAuth logged login role deviceId settings { id name active } "
      "onboardingChecklist { learnBasics dismissed } createdAt }";
  const std::string list_doc = "query { getProjects { " + fields + " } }";
  const std::string one_doc = "query ($id: ID!) { getProjectBasic(id: $id) { " + fields + " } }";

  // Gives Ann exactly one setting row, so her member entry can be told apart from the others'.
  w.db().execute(
      "INSERT INTO settings (id, user_id, name, active, created_at, updated_at) VALUES "
      "('s1', ?, 'sound', 1, '2024-01-01', '2024-01-01')",
      {ann});
  std::vector<std::string> mine;
  // Builds twelve spaces that all include Ann. When i % 4 is 0 (i = 0, 4, 8), Bob creates the
  // space with Ann and Cid. Otherwise Ann creates it with Bob or Cid by parity, plus Bob when i %
  // 3 is 0, so i = 3 and i = 9 pass Bob twice.
  for (int i = 0; i < 12; ++i) {
    std::vector<std::string> members = {i % 2 ? bob : cid};
    if (i % 3 == 0) members.push_back(bob);
    mine.push_back(w.space(alpha, "Space " + std::to_string(i), i % 4 ? ann : bob,
                           i % 4 ? members : std::vector<std::string>{ann, cid}));
  }
  // Neither this space, which lacks Ann, nor the one in team Beta may show up in Ann's list.
  std::string not_mine = w.space(alpha, "Not mine", bob, {cid});
  std::string other_team = w.team("Beta", bob, {ann});
  w.space(other_team, "Beta space", bob, {ann});

  // A custom order for some spaces, and messages on either side of the viewer's last visit.
  for (int i : {2, 5, 9})
    w.data(ann, kUpdateSpacePosition, {{"project", mine[i]}, {"position", -i}});
  // Counter that keeps each inserted message id unique (m1, m2, and so on).
  int sent = 0;
  auto message = [&](const std::string& space, const std::string& author, const char* at) {
    w.db().execute(
        "INSERT INTO messages (id, team_id, author_id, project_id, created_at) VALUES (?, ?, ?, "
        "?, ?)",
        {"m" + std::to_string(++sent), alpha, author, space, std::string(at)});
  };
  // Sets Ann's last visit to mine[1] and mine[2] to a date between the old and new messages; this
  // test records no visit for mine[7].
  w.db().execute(
      "UPDATE project_members SET last_viewed = '2025-01-01' WHERE user_id = ? AND "
      "project_id IN (?, ?)",
      {ann, mine[1], mine[2]});
  // Each space gets an old and a new message from Bob and a newer one from Ann. For mine[1], only
  // Bob's new message counts, giving 1, since the old one predates the visit and Ann's own is not
  // counted. For mine[7], with no visit recorded here, both of Bob's count, giving 2. mine[3] has
  // no messages, giving 0.
  for (const auto& s : {mine[1], mine[2], mine[7], not_mine}) {
    message(s, bob, "2024-06-01");
    message(s, bob, "2026-06-01");
    message(s, ann, "2026-07-01");
  }

  json list = w.data(ann, list_doc)["getProjects"];
  std::vector<std::string> expected_ids = {mine[9], mine[5], mine[2]};
  std::vector<std::string> listed;
  for (const auto& p : list) listed.push_back(p["id"]);
  ASSERT_EQ(listed.size(), mine.size() + 1);  // and Ann's personal space
  EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 3), expected_ids);
  // Order past the first three is not pinned, so the ids are compared as sorted sets.
  EXPECT_EQ(sorted(listed), sorted([&] {
              auto all = mine;
              all.push_back(w.personal_space(alpha, ann));
              return all;
            }()));

  for (const auto& p : list) {
    // The single-space answer leaves out the list-only fields.
    json alone = w.data(ann, one_doc, {{"id", p["id"]}})["getProjectBasic"];
    json listed_entry = p;
    // These four keys must be present in each list entry and are then dropped from both answers,
    // so every remaining field, users and unread included, must be identical.
    for (const char* key : {"isPersonal", "position", "updated", "createdAt"}) {
      EXPECT_FALSE(listed_entry[key].is_null()) << key;
      listed_entry.erase(key);
      alone.erase(key);
    }
    EXPECT_EQ(listed_entry, alone) << p["name"];
  }
  // Returns -1 for a space missing from the list, which fails every expectation below.
  auto unread_of = [&](const std::string& id) {
    for (const auto& p : list)
      if (p["id"] == id) return p["unread"].get<int>();
    return -1;
  };
  EXPECT_EQ(unread_of(mine[1]), 1);
  EXPECT_EQ(unread_of(mine[7]), 2);
  EXPECT_EQ(unread_of(mine[3]), 0);
  // Only the viewer's own entry carries settings.
  for (const auto& u : list[0]["users"]) EXPECT_EQ(u["settings"].size(), u["id"] == ann ? 1u : 0u);
}

}  // namespace
}  // namespace brisklane::testing
