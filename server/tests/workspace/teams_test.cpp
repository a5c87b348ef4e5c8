/*
 * Tests team editing, address rules, current-team switching, leaving, member removal and
 * onboarding answers through GraphQL calls on the Workspace fixture. Each test starts with Ann
 * owning team Alpha and Bob as a plain member. Refusals are checked by their exact error text.
 * Where an edit must not half-apply, the test also reads the teams row afterwards.
 */
#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

class Teams : public ::testing::Test {
 protected:
  // Declared before the ids because their initialisers call it, and members initialise in
  // declaration order.
  Workspace w;
  std::string ann = w.user("Ann");
  std::string bob = w.user("Bob");
  std::string alpha = w.team("Alpha", ann, {bob});
};

TEST_F(Teams, EditsNameAddressLogoAndAiSwitches) {
  // Bob is only a member yet may edit; the padded name is stored trimmed, and ambientAnswers,
  // which is not sent, stays false.
  json t = w.data(bob, kUpdateTeam,
                  {{"team", alpha},
                   {"name", "  Alpha Labs "},
                   {"url", "alpha-labs"},
                   {"logo", "data:image/png;base64,AA"},
                   {"brainMention", true}})["updateTeam"];
  EXPECT_EQ(t["name"], "Alpha Labs");
  EXPECT_EQ(t["url"], "alpha-labs");
  EXPECT_EQ(t["logo"], "data:image/png;base64,AA");
  EXPECT_EQ(t["brainMention"], true);
  EXPECT_EQ(t["ambientAnswers"], false);

  // Left out means unchanged; an explicit null clears the logo.
  t = w.data(ann, kUpdateTeam, {{"team", alpha}, {"logo", nullptr}})["updateTeam"];
  EXPECT_EQ(t["name"], "Alpha Labs");
  EXPECT_EQ(t["brainMention"], true);
  EXPECT_TRUE(t["logo"].is_null());
}

TEST_F(Teams, RefusesInvalidOrTakenAddressesAndBlankNames) {
  // The test relies on Cid's team Beta holding the address beta, which Alpha then asks for.
  w.team("Beta", w.user("Cid"));
  std::string beta_url = "beta";

  EXPECT_EQ(w.error(ann, kUpdateTeam, {{"team", alpha}, {"url", beta_url}}),
            "This team address is already taken");
  // Each malformed address must produce an error mentioning the team address, whatever its exact
  // wording.
  for (const char* bad : {"", "Alpha", "-alpha", "al pha", "x.y"})
    EXPECT_NE(w.error(ann, kUpdateTeam, {{"team", alpha}, {"url", bad}}).find("team address"),
              std::string::npos)
        << bad;
  EXPECT_EQ(w.error(ann, kUpdateTeam, {{"team", alpha}, {"name", "   "}}),
            "Team name cannot be empty");
  // A refused edit changes nothing, not even the parts that were valid.
  EXPECT_NE(w.error(ann, kUpdateTeam, {{"team", alpha}, {"name", "New"}, {"url", "Bad"}}), "");
  // The name New was valid but must not be stored, because the url in the same request was
  // refused.
  auto row = w.db().query_one("SELECT name, url FROM teams WHERE id = ?", {alpha});
  EXPECT_EQ(store::text(*row, "name"), "Alpha");
  EXPECT_EQ(store::text(*row, "url"), "alpha");
}

TEST_F(Teams, SwitchingTheCurrentTeamIsOnlyForOneself) {
  std::string beta = w.team("Beta", bob);
  // Sending user with the team sets that user's current team, which getTeam then returns.
  w.data(bob, kUpdateTeam, {{"team", beta}, {"user", bob}});
  EXPECT_EQ(w.data(bob, "{ getTeam { id } }")["getTeam"]["id"], beta);
  w.data(bob, kUpdateTeam, {{"team", alpha}, {"user", bob}});
  EXPECT_EQ(w.data(bob, "{ getTeam { id } }")["getTeam"]["id"], alpha);

  EXPECT_EQ(w.error(ann, kUpdateTeam, {{"team", alpha}, {"user", bob}}),
            "You can only switch your own team");
}

TEST_F(Teams, LeavingMovesToAnotherTeamAndRefusesTheLastOne) {
  // Bob belongs only to Alpha here, so leaving is refused.
  EXPECT_EQ(w.error(bob, kLeaveTeam, {{"team", alpha}}),
            "This is your last Team. You cannot leave your last team.");

  std::string beta = w.team("Beta", bob);
  std::string shared = w.space(alpha, "Shared", ann, {bob});
  // Alpha is made Bob's current team so that leaving must move him. Afterwards his current team is
  // Beta, his membership of the Alpha space Shared is deleted, and Alpha lists only Ann.
  w.data(bob, kUpdateTeam, {{"team", alpha}, {"user", bob}});
  json t = w.data(bob, kLeaveTeam, {{"team", alpha}})["leaveTeam"];
  EXPECT_EQ(t["id"], alpha);
  EXPECT_EQ(w.data(bob, "{ getTeam { id } }")["getTeam"]["id"], beta);
  EXPECT_FALSE(w.db().query_one(
      "SELECT 1 FROM project_members WHERE project_id = ? AND user_id = ?", {shared, bob}));
  EXPECT_EQ(sorted_ids(w.data(ann, "{ getTeam { users { id } } }")["getTeam"]["users"]),
            std::vector<std::string>{ann});
}

TEST_F(Teams, OwnerWhoLeavesHandsTheTeamOn) {
  // Ann needs a second team first, otherwise leaving Alpha would be refused as her last.
  w.team("Ann's other", ann);
  w.data(ann, kLeaveTeam, {{"team", alpha}});
  // Bob, now owner, may remove members.
  std::string cid = w.user("Cid");
  auto email = w.db().query_one("SELECT email FROM users WHERE id = ?", {cid});
  // The add request names no team; the removal from Alpha that follows leaves only Bob, which
  // shows Cid had joined Alpha and that Bob may now remove members.
  w.data(bob, kAddUserTeam, {{"email", store::text(*email, "email")}});
  json t = w.data(bob, kRemoveUserTeam, {{"team", alpha}, {"user", cid}})["removeUserTeam"];
  EXPECT_EQ(sorted_ids(t["users"]), std::vector<std::string>{bob});
}

TEST_F(Teams, OnlyTheOwnerRemovesOthers) {
  std::string cid = w.user("Cid");
  // Cid is inserted straight into team_members as a non-invited member, skipping the add flow.
  w.db().execute(
      "INSERT INTO team_members (team_id, user_id, invited, created_at) VALUES (?, ?, 0, ?)",
      {alpha, cid, store::iso_now()});
  EXPECT_EQ(w.error(bob, kRemoveUserTeam, {{"team", alpha}, {"user", cid}}),
            "Only the team's owner can remove members");
  // Refused within an edit, the rest of that edit does not happen either.
  EXPECT_EQ(w.error(bob, kUpdateTeam, {{"team", alpha}, {"name", "Mine"}, {"kick", cid}}),
            "Only the team's owner can remove members");
  // Alpha keeps its name, so the refused kick also blocked the rename sent with it.
  EXPECT_EQ(store::text(*w.db().query_one("SELECT name FROM teams WHERE id = ?", {alpha}), "name"),
            "Alpha");
  // Removing someone outside the team fails even for the owner.
  EXPECT_EQ(w.error(ann, kRemoveUserTeam, {{"team", alpha}, {"user", w.user("Stranger")}}),
            "This user is not in the team");
  // The owner may also remove through updateTeam's kick; the expected ids are sorted to match
  // sorted_ids output.
  json t = w.data(ann, kUpdateTeam, {{"team", alpha}, {"kick", cid}})["updateTeam"];
  std::vector<std::string> left{ann, bob};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(sorted_ids(t["users"]), left);
}

TEST_F(Teams, ConfigureWorkspaceStoresTheAnswers) {
  // Bob, a plain member, sends a full set of onboarding answers; they come back unchanged, with a
  // createdAt string added.
  json onboarding = {{"role", "Engineer"},
                     {"teamSize", "2-10"},
                     {"workType", {"Product"}},
                     {"currentTools", json::array()},
                     {"interestedFeatures", {"Tasks", "Docs"}},
                     {"setupWorkspace", true},
                     {"configureWorkspace", false},
                     {"initialModal", true}};
  json t =
      w.data(bob, kConfigureWorkspace,
             {{"team", alpha}, {"onboarding", onboarding}})["configureWorkspace"]["onboarding"];
  EXPECT_EQ(t["role"], "Engineer");
  EXPECT_EQ(t["interestedFeatures"], json({"Tasks", "Docs"}));
  EXPECT_EQ(t["initialModal"], true);
  EXPECT_TRUE(t["createdAt"].is_string());
}

}  // namespace
}  // namespace brisklane::testing
