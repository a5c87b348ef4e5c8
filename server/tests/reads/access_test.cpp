// Every start-up list answers for a member and never shows another team's records.
#include <gtest/gtest.h>

#include <map>

#include "read_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// One record of every kind the start-up lists read, owned by `user` in `team`/`space`.
std::map<std::string, std::string> seed_team(InProcessService& r, const std::string& user,
                                             const std::string& team, const std::string& space) {
  // One fresh id per kind, so the returned map lets each test look up exactly the record a list
  // should show.
  std::map<std::string, std::string> id;
  for (const char* kind : {"privat", "message", "notification", "wall", "file", "folder", "event",
                           "room", "call", "ai", "ai_message"})
    id[kind] = store::new_id();
  // One timestamp serves every row, since these tests look at which records appear, not at their
  // order.
  const char* t = "2026-01-10T10:00:00.000Z";
  r.sql(
      "INSERT INTO privats (id, team_id, name, last_message, created_at) VALUES (?, ?, 'P', "
      "?, ?)",
      {id["privat"], team, t, t});
  // The membership row makes the private chat the user's own, and the message below is filed in
  // that chat.
  r.sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)", {id["privat"], user});
  r.sql(
      "INSERT INTO messages (id, team_id, author_id, privat_id, body, created_at) VALUES (?, "
      "?, ?, ?, 'hi', ?)",
      {id["message"], team, user, id["privat"], t});
  // The folder, file and wall sit in the given space. The room gets a membership row, and the call
  // points at that room.
  r.sql(
      "INSERT INTO folders (id, team_id, project_id, author_id, name, type, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, 'F', 'files', ?, ?)",
      {id["folder"], team, space, user, t, t});
  r.sql(
      "INSERT INTO files (id, team_id, project_id, author_id, name, created_at) VALUES (?, ?, "
      "?, ?, 'a.txt', ?)",
      {id["file"], team, space, user, t});
  r.sql(
      "INSERT INTO walls (id, team_id, project_id, author_id, title, created_at, updated_at) "
      "VALUES (?, ?, ?, ?, 'Doc', ?, ?)",
      {id["wall"], team, space, user, t, t});
  r.sql(
      "INSERT INTO meetingrooms (id, team_id, project_id, name, author_id, created_at, "
      "updated_at) VALUES (?, ?, ?, 'Room', ?, ?, ?)",
      {id["room"], team, space, user, t, t});
  r.sql("INSERT INTO meetingroom_users (meetingroom_id, user_id) VALUES (?, ?)",
        {id["room"], user});
  r.sql(
      "INSERT INTO videocalls (id, team_id, name, meetingroom_id, created_at, updated_at) "
      "VALUES (?, ?, 'Call', ?, ?, ?)",
      {id["call"], team, id["room"], t, t});
  r.sql(
      "INSERT INTO events (id, team_id, author_id, title, start_date, end_date, created_at, "
      "updated_at) VALUES (?, ?, ?, 'E', ?, ?, ?, ?)",
      {id["event"], team, user, t, t, t, t});
  // The notification is addressed to the user, and the AI conversation below belongs to the user,
  // so both are personal rather than shared through the space.
  r.sql(
      "INSERT INTO notifications (id, user_id, team_id, author_id, type, project_id, "
      "created_at) VALUES (?, ?, ?, ?, 'TaskCreated', ?, ?)",
      {id["notification"], user, team, user, space, t});
  r.sql(
      "INSERT INTO conversations_ai (id, user_id, team_id, name, created_at) VALUES (?, ?, ?, "
      "'Chat', ?)",
      {id["ai"], user, team, t});
  r.sql(
      "INSERT INTO messages_ai (id, conversation_id, body, type, created_at) VALUES (?, ?, "
      "'hello', 'user', ?)",
      {id["ai_message"], id["ai"], t});
  // Maps kind names such as "privat" or "ai_message" to the ids inserted above.
  return id;
}

// Members initialise in declaration order, so r must come first and each team must follow its
// user. Each team gets its own owner, space and full set of seeded records.
struct TwoTeams : ::testing::Test {
  InProcessService r;
  std::string alice = r.user("Alice"), bob = r.user("Bob");
  std::string team_a = r.team("Alpha", alice), team_b = r.team("Beta", bob);
  std::string space_a = r.space(team_a, "Space", alice), space_b = r.space(team_b, "Space", bob);
  std::map<std::string, std::string> a = seed_team(r, alice, team_a, space_a);
  std::map<std::string, std::string> b = seed_team(r, bob, team_b, space_b);
};

// One start-up list to check: its query document, the seeded kind it should return, and, when the
// query is scoped to a space, the variable that carries the space id.
struct ListCase {
  const char* label;
  const char* document;
  const char* kind;       // which seeded record the list shows
  const char* space_arg;  // variable naming the caller's space, or none
};

// Walls and files are checked both unscoped and with project set; folders are checked only with a
// space.
const ListCase kLists[] = {
    {"privats", docs::kPrivats, "privat", nullptr},
    {"notifications", docs::kNotifications, "notification", nullptr},
    {"walls", docs::kWalls, "wall", nullptr},
    {"walls of a space", docs::kWalls, "wall", "project"},
    {"files", docs::kFiles, "file", nullptr},
    {"files of a space", docs::kFiles, "file", "project"},
    {"folders of a space", docs::kFolders, "folder", "project"},
    {"events", docs::kEvents, "event", nullptr},
    {"meeting rooms", docs::kMeetingrooms, "room", nullptr},
    {"video calls", docs::kVideocalls, "call", nullptr},
    {"AI conversations", docs::kAiConversations, "ai", nullptr},
};

// Each user must see exactly the one record seeded for their own team and never the other team's.
// When the case takes a space, each user passes their own.
TEST_F(TwoTeams, EachListShowsOnlyTheCallersTeam) {
  for (const auto& c : kLists) {
    SCOPED_TRACE(c.label);
    json vars_a = json::object(), vars_b = json::object();
    if (c.space_arg) {
      vars_a[c.space_arg] = space_a;
      vars_b[c.space_arg] = space_b;
    }
    EXPECT_EQ(ids(r.list(alice, c.document, vars_a)), std::vector<std::string>{a[c.kind]});
    EXPECT_EQ(ids(r.list(bob, c.document, vars_b)), std::vector<std::string>{b[c.kind]});
  }
}

// Alice asks for Bob's chat, space, room, AI conversation and folder through every argument that
// names a scope.
TEST_F(TwoTeams, NamingAnotherTeamsRecordIsRefused) {
  struct Case {
    const char* document;
    json variables;
  } cases[] = {
      {docs::kMessages, {{"privat", b["privat"]}}},
      {docs::kMessages, {{"project", space_b}}},
      {docs::kMessages, {{"meetingroom", b["room"]}}},
      {docs::kAiMessages, {{"aiconversation", b["ai"]}}},
      {docs::kWalls, {{"project", space_b}}},
      {docs::kWalls, {{"folder", b["folder"]}}},
      {docs::kFiles, {{"project", space_b}}},
      {docs::kFiles, {{"privat", b["privat"]}}},
      {docs::kFiles, {{"folder", b["folder"]}}},
      {docs::kFolders, {{"project", space_b}, {"type", "files"}}},
      {docs::kFolders, {{"folder", b["folder"]}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables.dump());
    json response = r.run(alice, c.document, c.variables);
    // A refusal is a GraphQL error with null in place of the query's one result field; begin()
    // takes that first field whatever the query calls it.
    ASSERT_TRUE(response.contains("errors")) << response.dump();
    EXPECT_TRUE(response["data"].begin().value().is_null());
  }
  // The owner reads the same records.
  EXPECT_EQ(ids(r.list(bob, docs::kMessages, {{"privat", b["privat"]}})),
            std::vector<std::string>{b["message"]});
  EXPECT_EQ(ids(r.list(bob, docs::kAiMessages, {{"aiconversation", b["ai"]}})),
            std::vector<std::string>{b["ai_message"]});
}

TEST_F(TwoTeams, ATeammateSeesSharedSpacesButNotPrivateOnes) {
  // Carol joins Alice's team and space: the space's records open up, Alice's private
  // conversation, notifications and AI conversations stay Alice's.
  std::string carol = r.user("Carol");
  // Carol joins only through direct rows in team_members and project_members.
  r.sql("INSERT INTO team_members (team_id, user_id, invited, created_at) VALUES (?, ?, 0, ?)",
        {team_a, carol, store::iso_now()});
  r.sql("INSERT INTO project_members (project_id, user_id) VALUES (?, ?)", {space_a, carol});
  EXPECT_EQ(ids(r.list(carol, docs::kWalls, {{"project", space_a}})),
            std::vector<std::string>{a["wall"]});
  EXPECT_EQ(ids(r.list(carol, docs::kFiles)), std::vector<std::string>{a["file"]});
  // Carol has no meetingroom_users row, yet the room and its call are listed for her, so these two
  // lists follow team or space membership.
  EXPECT_EQ(ids(r.list(carol, docs::kMeetingrooms)), std::vector<std::string>{a["room"]});
  EXPECT_EQ(ids(r.list(carol, docs::kVideocalls)), std::vector<std::string>{a["call"]});
  EXPECT_TRUE(r.list(carol, docs::kPrivats).empty());
  EXPECT_TRUE(r.list(carol, docs::kNotifications).empty());
  EXPECT_TRUE(r.list(carol, docs::kAiConversations).empty());
  // The event is Alice's, with no invitees seeded, and stays hidden from Carol.
  EXPECT_TRUE(r.list(carol, docs::kEvents).empty());
  // Naming Alice's chat or AI conversation gives a plain not-found message instead of the records.
  EXPECT_EQ(r.error(carol, docs::kMessages, {{"privat", a["privat"]}}), "No such chat");
  EXPECT_EQ(r.error(carol, docs::kAiMessages, {{"aiconversation", a["ai"]}}),
            "No such conversation");
}

// A team with a user and a space but no seeded rows. Each list must come back as an empty array,
// not null and not an error.
TEST(ReadsForANewTeam, EveryListIsEmpty) {
  InProcessService r;
  std::string dana = r.user("Dana");
  std::string team = r.team("Fresh", dana);
  std::string space = r.space(team, "Space", dana);
  for (const auto& c : kLists) {
    SCOPED_TRACE(c.label);
    json vars = json::object();
    if (c.space_arg) vars[c.space_arg] = space;
    json list = r.list(dana, c.document, vars);
    EXPECT_TRUE(list.is_array() && list.empty()) << list.dump();
  }
  EXPECT_TRUE(r.list(dana, docs::kMessages, {{"project", space}}).empty());
}

// With an empty user id, every list must answer with an error.
TEST(ReadsWithoutSession, AreRefused) {
  InProcessService r;
  for (const auto& c : kLists) {
    SCOPED_TRACE(c.label);
    EXPECT_NE(r.error("", c.document), "");
  }
}

}  // namespace
}  // namespace brisklane::testing
