/*
 * Checks who receives subProject, subTeam and subUser events after workspace mutations. The
 * fixture makes Ann, Bob and Cid members of Alpha and Zed the owner of Beta. w.subscribe returns a
 * handle whose events() the tests treat as draining, so each read sees only what the step before
 * it produced. Removed members must get the event of their own removal and nothing after it,
 * outsiders nothing at all, and a space's position only its mover.
 */
#include <gtest/gtest.h>

#include "workspace_fixture.hpp"

namespace brisklane::testing {
namespace {

class Events : public ::testing::Test {
 protected:
  Workspace w;
  std::string ann = w.user("Ann");
  std::string bob = w.user("Bob");
  std::string cid = w.user("Cid");
  std::string zed = w.user("Zed");
  std::string alpha = w.team("Alpha", ann, {bob, cid});
  std::string beta = w.team("Beta", zed);

  // Sorted user ids listed in the latest event under root. With no event it returns the
  // placeholder "<no event>", so a comparison fails readably instead of indexing an empty vector.
  static std::vector<std::string> member_ids(const std::vector<json>& events, const char* root) {
    if (events.empty()) return {"<no event>"};
    return sorted_ids(events.back()["data"][root]["users"]);
  }
};

TEST_F(Events, SpaceChangesReachMembersAndMoveTheRemovedOneOut) {
  std::string s = w.space(alpha, "Launch", ann, {bob, cid});
  auto to_ann = w.subscribe(ann, kSubProject);
  auto to_cid = w.subscribe(cid, kSubProject);
  auto to_zed = w.subscribe(zed, kSubProject);

  // Leaves Cid out of the space's user list, removing him from it.
  w.data(ann, kEdiProject, {{"id", s}, {"users", {ann, bob}}});
  auto cid_events = to_cid->events();
  ASSERT_FALSE(cid_events.empty());
  // The removed member learns of it: the space no longer lists them.
  auto left = member_ids(cid_events, "subProject");
  EXPECT_EQ(std::find(left.begin(), left.end(), cid), left.end());
  auto ann_events = to_ann->events();
  std::vector<std::string> now{ann, bob};
  std::sort(now.begin(), now.end());
  EXPECT_EQ(member_ids(ann_events, "subProject"), now);
  // Zed is outside Alpha, so he hears nothing of its space.
  EXPECT_TRUE(to_zed->events().empty());

  // After that the removed member hears nothing more of the space.
  w.data(ann, kEdiProject, {{"id", s}, {"name", "Renamed"}});
  // Once removed, Cid no longer receives the rename.
  EXPECT_TRUE(to_cid->events().empty());
  EXPECT_EQ(to_ann->events().back()["data"]["subProject"]["name"], "Renamed");
}

TEST_F(Events, NewSpaceReachesItsMembersOnly) {
  auto to_bob = w.subscribe(bob, kSubProject);
  auto to_cid = w.subscribe(cid, kSubProject);
  json p = w.data(ann, kSetProject, {{"name", "Pair"}, {"users", {ann, bob}}})["setProject"];
  auto bob_events = to_bob->events();
  ASSERT_EQ(bob_events.size(), 1u);
  EXPECT_EQ(bob_events[0]["data"]["subProject"]["id"], p["id"]);
  EXPECT_TRUE(to_cid->events().empty());
}

TEST_F(Events, TeamChangesReachMembersAndTheRemovedMember) {
  auto to_bob = w.subscribe(bob, kSubTeam, {{"user", bob}});
  auto to_cid = w.subscribe(cid, kSubTeam, {{"user", cid}});
  auto to_zed = w.subscribe(zed, kSubTeam, {{"user", zed}});

  w.data(ann, kUpdateTeam, {{"team", alpha}, {"name", "Alpha Labs"}});
  EXPECT_EQ(to_bob->events().back()["data"]["subTeam"]["name"], "Alpha Labs");
  // Drains Cid's rename event, so the next read sees only the removal.
  to_cid->events();
  EXPECT_TRUE(to_zed->events().empty());

  w.data(ann, kRemoveUserTeam, {{"team", alpha}, {"user", cid}});
  // Cid still gets the removal event, and its user list no longer contains him.
  auto removed = member_ids(to_cid->events(), "subTeam");
  EXPECT_EQ(std::find(removed.begin(), removed.end(), cid), removed.end());
  std::vector<std::string> now{ann, bob};
  std::sort(now.begin(), now.end());
  EXPECT_EQ(member_ids(to_bob->events(), "subTeam"), now);
  EXPECT_TRUE(to_zed->events().empty());

  w.data(ann, kUpdateTeam, {{"team", alpha}, {"name", "Later"}});
  EXPECT_TRUE(to_cid->events().empty());
}

TEST_F(Events, JoiningATeamTellsTheNewcomerAndTheTeamsUserLists) {
  std::string s = w.space(alpha, "Launch", ann);
  auto zed_teams = w.subscribe(zed, kSubTeam, {{"user", zed}});
  auto bob_users = w.subscribe(bob, kSubUser, {{"team", alpha}});

  // Zed, at home in another team, is invited to the space and follows the link.
  auto zed_email =
      store::text(*w.db().query_one("SELECT email FROM users WHERE id = ?", {zed}), "email");
  // Ann invites Zed's address to the space, then Zed joins it as himself, which brings him into
  // Alpha.
  w.data(ann, kEdiProject, {{"id", s}, {"newusers", {{{"email", zed_email}}}}});
  w.data(zed, kJoinProject, {{"project", s}});
  auto team_events = zed_teams->events();
  ASSERT_FALSE(team_events.empty());
  // Zed's subTeam event is about Alpha and lists him among its users.
  EXPECT_EQ(team_events.back()["data"]["subTeam"]["id"], alpha);
  auto in = member_ids(team_events, "subTeam");
  EXPECT_NE(std::find(in.begin(), in.end(), zed), in.end());

  auto user_events = bob_users->events();
  // Bob's user list for Alpha gets exactly one event, about Zed.
  ASSERT_EQ(user_events.size(), 1u);
  EXPECT_EQ(user_events[0]["data"]["subUser"]["id"], zed);
}

TEST_F(Events, InvitationsReachTheTeamsUserListsOnly) {
  auto bob_users = w.subscribe(bob, kSubUser, {{"team", alpha}});
  auto zed_users = w.subscribe(zed, kSubUser, {{"team", beta}});
  // Inviting an unknown address sends Alpha's user-list subscribers one event with that email;
  // Beta's hear nothing.
  w.data(ann, kAddUserTeam, {{"email", "new@example.test"}});
  auto events = bob_users->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["data"]["subUser"]["email"], "new@example.test");
  EXPECT_TRUE(zed_users->events().empty());
}

// The sidebar order is each member's own: the mover's other sessions follow, nobody else hears.
TEST_F(Events, ReorderingASpaceReachesOnlyTheMoversOwnSessions) {
  std::string s = w.space(alpha, "Launch", ann, {bob});
  auto to_ann = w.subscribe(ann, kSubProject);
  auto to_bob = w.subscribe(bob, kSubProject);
  // Only Ann's subscription gets the new position of 250.5, although Bob is a member of the same
  // space.
  w.data(ann, kUpdateSpacePosition, {{"project", s}, {"position", 250.5}});
  auto events = to_ann->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["data"]["subProject"]["id"], s);
  EXPECT_EQ(events[0]["data"]["subProject"]["position"], 250.5);
  EXPECT_TRUE(to_bob->events().empty());
}

}  // namespace
}  // namespace brisklane::testing
