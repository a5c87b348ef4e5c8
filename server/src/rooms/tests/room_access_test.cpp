/*
 * Tests which users grant_room admits to which rooms. The in-process service is seeded with two
 * teams, a shared space, a space only Ann belongs to, documents, tasks, a direct chat, and
 * messages tied to a space, a task and the chat. A grant names the room's kind, a key with a
 * per-kind prefix, the record's id and its space.
 */
#include <gtest/gtest.h>

#include "rooms/room_access.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using rooms::grant_room;
using rooms::RoomKind;

namespace {

class RoomAccessTest : public ::testing::Test {
 protected:
  // Amy is in Ann's team and the Launch space, but not in Ann's private space nor in the chat dm1.
  // loose1 is a document with no space.
  RoomAccessTest() {
    ann = svc.user("Ann");
    amy = svc.user("Amy");
    zed = svc.user("Zed");
    team = svc.team("Ann's team", ann, {amy});
    other_team = svc.team("Zed's team", zed);
    space = svc.space(team, "Launch", ann, {ann, amy});
    private_space = svc.space(team, "Ann only", ann, {ann});
    const std::string now = "2026-01-01T00:00:00.000Z";
    svc.sql(
        "INSERT INTO walls (id, team_id, project_id, author_id, created_at, updated_at) "
        "VALUES ('doc1', ?, ?, ?, ?, ?), ('loose1', ?, NULL, ?, ?, ?)",
        {team, space, ann, now, now, team, ann, now, now});
    svc.sql(
        "INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES "
        "('task1', ?, 'T', ?, ?), ('hidden1', ?, 'H', ?, ?)",
        {space, now, now, private_space, now, now});
    svc.sql("INSERT INTO privats (id, team_id, created_at) VALUES ('dm1', ?, ?)", {team, now});
    svc.sql("INSERT INTO privat_members (privat_id, user_id) VALUES ('dm1', ?)", {ann});
    // msg1 hangs on the space, msg2 on a task in the private space, and msg3 on the chat, so each
    // message's access follows its parent.
    svc.sql("INSERT INTO messages (id, team_id, project_id, created_at) VALUES ('msg1', ?, ?, ?)",
            {team, space, now});
    svc.sql("INSERT INTO messages (id, team_id, task_id, created_at) VALUES ('msg2', ?, ?, ?)",
            {team, "hidden1", now});
    svc.sql("INSERT INTO messages (id, team_id, privat_id, created_at) VALUES ('msg3', ?, ?, ?)",
            {team, "dm1", now});
  }

  brisklane::testing::InProcessService svc;
  std::string ann, amy, zed, team, other_team, space, private_space;
};

}  // namespace

TEST_F(RoomAccessTest, MembersOfTheRecordsSpaceMayJoinItsRoom) {
  struct Case {
    std::string room;
    RoomKind kind;
    std::string key;
  };
  const Case cases[] = {
      {"doc1", RoomKind::Document, "doc:doc1"},
      {"task1", RoomKind::Task, "task:task1"},
      {"msg1", RoomKind::Message, "message:msg1"},
  };
  // Both members of the space get the same grant, keyed by kind and record id; for example, task1
  // becomes task:task1.
  for (const auto& c : cases) {
    for (const auto& user : {ann, amy}) {
      auto grant = grant_room(svc.db(), user, c.room);
      ASSERT_TRUE(grant) << c.room;
      EXPECT_EQ(grant->kind, c.kind);
      EXPECT_EQ(grant->key, c.key);
      EXPECT_EQ(grant->record_id, c.room);
      EXPECT_EQ(grant->space_id, space);
    }
  }
}

// A foreign record, an unknown id, a path-like id, an empty id, an overlong id and an empty user
// are each refused with no grant, and nothing tells one refusal from another.
TEST_F(RoomAccessTest, ForeignUnknownAndMalformedRoomsAreRefusedAlike) {
  // Zed belongs to another team; Amy is in Ann's team but not in every space or chat.
  const std::pair<std::string, std::string> refused[] = {
      {zed, "doc1"},        {zed, "task1"},   {zed, "msg1"}, {zed, "msg3"},
      {amy, "loose1"},      {amy, "hidden1"}, {amy, "msg2"}, {amy, "msg3"},
      {ann, "nosuchroom1"}, {ann, "../doc1"}, {ann, ""},     {ann, std::string(65, 'a')},
      {"", "doc1"},
  };
  for (const auto& [user, room] : refused)
    EXPECT_FALSE(grant_room(svc.db(), user, room)) << user << " in " << room;
  // loose1 has no space, so it is open to its author. msg3 follows membership of its chat rather
  // than of the team.
  EXPECT_TRUE(grant_room(svc.db(), ann, "loose1")) << "its author";
  EXPECT_TRUE(grant_room(svc.db(), ann, "msg3")) << "a member of the chat";
}

// The literal room temp belongs to each user separately: each gets a Temp grant with a different
// key, so two users never share it, and it is not persistent.
TEST_F(RoomAccessTest, TempRoomsAreEachUsersOwn) {
  auto mine = grant_room(svc.db(), ann, "temp");
  auto theirs = grant_room(svc.db(), zed, "temp");
  ASSERT_TRUE(mine && theirs);
  EXPECT_EQ(mine->kind, RoomKind::Temp);
  EXPECT_FALSE(mine->persistent());
  EXPECT_NE(mine->key, theirs->key);
}

TEST_F(RoomAccessTest, LeavingTheSpaceEndsTheGrant) {
  ASSERT_TRUE(grant_room(svc.db(), amy, "doc1"));
  // Removing the membership row refuses the next grant for both the document and the task in that
  // space.
  svc.sql("DELETE FROM project_members WHERE user_id = ? AND project_id = ?", {amy, space});
  EXPECT_FALSE(grant_room(svc.db(), amy, "doc1"));
  EXPECT_FALSE(grant_room(svc.db(), amy, "task1"));
}
