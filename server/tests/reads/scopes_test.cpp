// Arguments that choose what a list holds, and the records' relations as the client reads them.
#include <gtest/gtest.h>

#include "read_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// Three timestamps, one day apart and in ascending order; the ordering assertions below depend on
// that order.
const char* const kT1 = "2026-03-01T09:00:00.000Z";
const char* const kT2 = "2026-03-02T09:00:00.000Z";
const char* const kT3 = "2026-03-03T09:00:00.000Z";

// Members initialise in declaration order, so r exists before the users are created, and both
// users exist before the team and the space they join.
struct Scopes : ::testing::Test {
  InProcessService r;
  std::string alice = r.user("Alice"), bob = r.user("Bob");
  std::string team = r.team("Alpha", alice, {bob});
  std::string space = r.space(team, "Space", alice, {bob});

  // Inserts a bare task row in the shared space, dated kT1, without going through any resolver.
  std::string task() {
    std::string id = store::new_id();
    r.sql(
        "INSERT INTO tasks (id, project_id, name, created_at, updated_at) VALUES (?, ?, 'T', "
        "?, ?)",
        {id, space, kT1, kT1});
    return id;
  }
};

// No scope and two scopes give different messages; an unknown invitation reads as an empty list,
// while an unknown task is reported as a missing chat.
TEST_F(Scopes, MessagesNeedExactlyOneChat) {
  EXPECT_EQ(r.error(alice, docs::kMessages), "Choose a chat to read its messages");
  EXPECT_EQ(r.error(alice, docs::kMessages, {{"project", space}, {"task", "x"}}),
            "Messages are read from one chat at a time");
  EXPECT_TRUE(r.list(alice, docs::kMessages, {{"invitation", store::new_id()}}).empty());
  EXPECT_EQ(r.error(alice, docs::kMessages, {{"task", store::new_id()}}), "No such chat");
}

// Seeds a root file message with a reaction and a mention of Bob, plus Bob's reply, then reads
// them back through Bob.
TEST_F(Scopes, MessageCarriesItsRelations) {
  std::string file = store::new_id(), root = store::new_id(), reply = store::new_id();
  r.sql(
      "INSERT INTO files (id, team_id, project_id, name, size, created_at) VALUES (?, ?, ?, "
      "'a.png', 12, ?)",
      {file, team, space, kT1});
  r.sql(
      "INSERT INTO messages (id, team_id, author_id, project_id, file_id, body, type, "
      "created_at) VALUES (?, ?, ?, ?, ?, 'root', 'file', ?)",
      {root, team, alice, space, file, kT1});
  r.sql(
      "INSERT INTO messages (id, team_id, author_id, project_id, parent_id, body, created_at) "
      "VALUES (?, ?, ?, ?, ?, 'reply', ?)",
      {reply, team, bob, space, root, kT2});
  r.sql(
      "INSERT INTO reactions (id, message_id, user_id, emoji, created_at) VALUES (?, ?, ?, "
      "'+1', ?)",
      {store::new_id(), root, bob, kT2});
  r.sql(
      "INSERT INTO entities (id, message_id, type, id_mention, label, start, \"end\") VALUES "
      "(?, ?, 'user', ?, 'Bob', 0, 4)",
      {store::new_id(), root, bob});

  json list = r.list(bob, docs::kMessages, {{"project", space}});
  // The reply (kT2) comes before the root (kT1): messages are listed newest first.
  ASSERT_EQ(ids(list), (std::vector<std::string>{reply, root}));
  const json& m = list[1];
  EXPECT_EQ(m["author"]["id"], alice);
  EXPECT_EQ(m["file"]["name"], "a.png");
  // The file size comes back as a floating-point number, while the entity's end below stays an
  // integer.
  EXPECT_EQ(m["file"]["size"], 12.0);
  EXPECT_EQ(m["project"]["id"], space);
  // The root message is stored with only a project, so its privat relation reads as null.
  EXPECT_TRUE(m["privat"].is_null());
  EXPECT_EQ(ids(m["replies"]), std::vector<std::string>{reply});
  EXPECT_EQ(m["reactions"][0]["user"]["id"], bob);
  EXPECT_EQ(m["entities"][0]["idMention"], bob);
  EXPECT_EQ(m["entities"][0]["end"], 4);
  EXPECT_EQ(list[0]["parent"]["id"], root);
  EXPECT_EQ(list[0]["parent"]["author"]["id"], alice);
}

// Alice last viewed at kT2; Bob has never viewed the conversation (NULL).
TEST_F(Scopes, UnreadCountsOthersMessagesSinceLastViewed) {
  std::string privat = store::new_id();
  r.sql("INSERT INTO privats (id, team_id, created_at) VALUES (?, ?, ?)", {privat, team, kT1});
  r.sql(
      "INSERT INTO privat_members (privat_id, user_id, last_viewed) VALUES (?, ?, ?), (?, ?, "
      "NULL)",
      {privat, alice, kT2, privat, bob});
  // Messages are Bob's at kT1 (before Alice's last view), Bob's at kT3 (after it) and Alice's at
  // kT3, so Alice's unread is 1. For Bob, with no last view, only Alice's message counts, so his
  // is 1 too.
  const std::string times[] = {kT1, kT3, kT3};
  const std::string authors[] = {bob, bob, alice};
  for (int i = 0; i < 3; ++i)
    r.sql(
        "INSERT INTO messages (id, team_id, author_id, privat_id, body, created_at) VALUES "
        "(?, ?, ?, ?, 'x', ?)",
        {store::new_id(), team, authors[i], privat, times[i]});
  json mine = r.list(alice, docs::kPrivats);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["unread"], 1);  // Bob's after Alice last looked; her own never count
  EXPECT_EQ(ids(mine[0]["users"]), (std::vector<std::string>{alice, bob}));
  EXPECT_EQ(r.list(bob, docs::kPrivats)[0]["unread"], 1);  // Alice's one, never viewed
}

TEST_F(Scopes, FileListsFollowTheClientsScopes) {
  // Four files, each with a different owner column: space, folder, task or private conversation,
  // with Alice as the conversation's only member.
  std::string t = task(), folder = store::new_id(), privat = store::new_id();
  r.sql(
      "INSERT INTO folders (id, team_id, project_id, name, created_at, updated_at) VALUES (?, "
      "?, ?, 'F', ?, ?)",
      {folder, team, space, kT1, kT1});
  r.sql("INSERT INTO privats (id, team_id, created_at) VALUES (?, ?, ?)", {privat, team, kT1});
  r.sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)", {privat, alice});
  // The statement chooses which column the third placeholder fills, so one helper covers every
  // owner kind; a null category pointer is stored as SQL NULL.
  auto file = [&](const char* column_sql, const std::string& owner, const char* category) {
    std::string id = store::new_id();
    r.sql(column_sql, {id, team, owner,
                       category ? store::Value(std::string(category)) : store::Value(nullptr)});
    return id;
  };
  std::string top = file(
      "INSERT INTO files (id, team_id, project_id, category, name, created_at) VALUES (?, ?, ?, "
      "?, 'a', '2026-03-01')",
      space, "image");
  std::string in_folder = file(
      "INSERT INTO files (id, team_id, folder_id, category, name, created_at) VALUES (?, ?, ?, "
      "?, 'b', '2026-03-02')",
      folder, nullptr);
  std::string of_task = file(
      "INSERT INTO files (id, team_id, task_id, category, name, created_at) VALUES (?, ?, ?, ?, "
      "'c', '2026-03-03')",
      t, nullptr);
  std::string of_privat = file(
      "INSERT INTO files (id, team_id, privat_id, category, name, created_at) VALUES (?, ?, ?, "
      "?, 'd', '2026-03-04')",
      privat, nullptr);

  // Each case pairs the variables with the expected ids. The unscoped list is newest first by
  // created_at (privat, task, top), and it omits the folder's file.
  struct Case {
    json variables;
    std::vector<std::string> expected;
  } cases[] = {
      {{{"project", space}}, {top}},
      {{{"folder", folder}}, {in_folder}},
      {{{"folder", t}}, {of_task}},  // a task's list travels as its id in `folder`
      {{{"task", t}}, {of_task}},
      {{{"privat", privat}}, {of_privat}},
      {{{"category", "image"}}, {top}},
      {json::object(), {of_privat, of_task, top}},  // the folder's file has no owner of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables.dump());
    EXPECT_EQ(ids(r.list(alice, docs::kFiles, c.variables)), c.expected);
  }
  // Bob shares the space but not the private conversation.
  EXPECT_EQ(ids(r.list(bob, docs::kFiles)), (std::vector<std::string>{of_task, top}));
}

// Two top-level folders of different types and one nested files folder, all in the shared space.
TEST_F(Scopes, FoldersByTypeAndParent) {
  auto folder = [&](const char* type, const std::optional<std::string>& parent) {
    std::string id = store::new_id();
    r.sql(
        "INSERT INTO folders (id, team_id, project_id, upfolder_id, name, type, created_at, "
        "updated_at) VALUES (?, ?, ?, ?, 'F', ?, ?, ?)",
        {id, team, space, store::nullable(parent), type, store::iso_now(), store::iso_now()});
    return id;
  };
  std::string files_top = folder("files", std::nullopt);
  std::string docs_top = folder("docs", std::nullopt);
  std::string nested = folder("files", files_top);
  EXPECT_EQ(ids(r.list(alice, docs::kFolders, {{"project", space}, {"type", "files"}})),
            std::vector<std::string>{files_top});
  EXPECT_EQ(ids(r.list(alice, docs::kFolders, {{"project", space}, {"type", "docs"}})),
            std::vector<std::string>{docs_top});
  json inside = r.list(alice, docs::kFolders, {{"folder", files_top}});
  EXPECT_EQ(ids(inside), std::vector<std::string>{nested});
  EXPECT_EQ(inside[0]["upfolder"]["id"], files_top);
  // An explicit null folder lists the top-level folders of every type, leaving out the nested one.
  EXPECT_EQ(ids(r.list(alice, docs::kFolders, {{"folder", nullptr}})),
            (std::vector<std::string>{files_top, docs_top}));
}

// One wall stands loose in the space and the other sits in a docs folder of the same space.
TEST_F(Scopes, DocumentsOfASpaceLeaveFoldersOut) {
  std::string folder = store::new_id(), loose = store::new_id(), filed = store::new_id();
  r.sql(
      "INSERT INTO folders (id, team_id, project_id, name, type, created_at, updated_at) "
      "VALUES (?, ?, ?, 'F', 'docs', ?, ?)",
      {folder, team, space, kT1, kT1});
  r.sql(
      "INSERT INTO walls (id, team_id, project_id, folder_id, title, created_at, updated_at) "
      "VALUES (?, ?, ?, NULL, 'A', ?, ?), (?, ?, ?, ?, 'B', ?, ?)",
      {loose, team, space, kT1, kT1, filed, team, space, folder, kT2, kT2});
  EXPECT_EQ(ids(r.list(alice, docs::kWalls, {{"project", space}})),
            std::vector<std::string>{loose});
  json in_folder = r.list(alice, docs::kWalls, {{"folder", folder}});
  EXPECT_EQ(ids(in_folder), std::vector<std::string>{filed});
  EXPECT_EQ(in_folder[0]["folder"]["id"], folder);
  // Without a scope, both walls are listed, the later-updated filed wall (kT2) first.
  EXPECT_EQ(ids(r.list(alice, docs::kWalls)), (std::vector<std::string>{filed, loose}));
}

// Alice authors two events, Bob authors two, and Alice accepts Bob's second, which runs from kT2
// to kT3.
TEST_F(Scopes, EventsOfTheCallerInAWindow) {
  auto event = [&](const std::string& author, const char* start, const char* end) {
    std::string id = store::new_id();
    r.sql(
        "INSERT INTO events (id, team_id, author_id, title, start_date, end_date, created_at, "
        "updated_at) VALUES (?, ?, ?, 'E', ?, ?, ?, ?)",
        {id, team, author, start, end, kT1, kT1});
    return id;
  };
  std::string early = event(alice, kT1, kT1);
  std::string late = event(alice, kT3, kT3);
  std::string bobs = event(bob, kT2, kT2);
  std::string invited = event(bob, kT2, kT3);
  r.sql("INSERT INTO event_users (event_id, user_id, state) VALUES (?, ?, 'accepted')",
        {invited, alice});
  // Alice sees her own events plus the one she accepted, ordered by start date (kT1, kT2, kT3);
  // Bob's solo event is absent.
  EXPECT_EQ(ids(r.list(alice, docs::kEvents)), (std::vector<std::string>{early, invited, late}));
  json window =
      r.list(alice, docs::kEvents,
             {{"startDate", "2026-03-02T00:00:00.000Z"}, {"endDate", "2026-03-02T23:59:59.999Z"}});
  EXPECT_EQ(ids(window), std::vector<std::string>{invited});
  EXPECT_EQ(ids(window[0]["usersAccepted"]), std::vector<std::string>{alice});
  EXPECT_EQ(ids(r.list(bob, docs::kEvents)), (std::vector<std::string>{bobs, invited}));
}

TEST_F(Scopes, NotificationsAreTheCallersOwnAndFilterBySpace) {
  // A second space in which only Alice is a member, used to tell the project filter apart from the
  // unfiltered list.
  std::string other_space = r.space(team, "Space", alice);
  std::string here = store::new_id(), there = store::new_id(), bobs = store::new_id();
  r.sql(
      "INSERT INTO notifications (id, user_id, team_id, type, project_id, created_at) VALUES "
      "(?, ?, ?, 'X', ?, ?), (?, ?, ?, 'X', ?, ?), (?, ?, ?, 'X', ?, ?)",
      {here, alice, team, space, kT1, there, alice, team, other_space, kT2, bobs, bob, team, space,
       kT3});
  // Only Alice's notifications, newest first (kT2 before kT1); Bob's kT3 notification in the
  // shared space is excluded.
  EXPECT_EQ(ids(r.list(alice, docs::kNotifications)), (std::vector<std::string>{there, here}));
  json filtered = r.list(alice, docs::kNotifications, {{"project", space}});
  EXPECT_EQ(ids(filtered), std::vector<std::string>{here});
  EXPECT_EQ(filtered[0]["read"], false);
  EXPECT_EQ(filtered[0]["project"]["id"], space);
}

// What a call's meeting carries (its room, seat and signalling address) is the seat holder's
// alone; the call tests cover it.
TEST_F(Scopes, VideocallsListTheLiveCallsOnly) {
  // Bob belongs to both spaces; the ended call has a finished_at and must not appear.
  std::string live = store::new_id(), ended = store::new_id(), other_live = store::new_id();
  // A chat runs one call at a time, so the second live call is in another space.
  std::string other = r.space(team, "Other", alice, {bob});
  r.sql(
      "INSERT INTO videocalls (id, team_id, project_id, created_at, updated_at, finished_at) "
      "VALUES (?, ?, ?, ?, ?, NULL), (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, NULL)",
      {live, team, space, kT2, kT2, ended, team, space, kT1, kT1, kT2, other_live, team, other, kT1,
       kT1});
  // Live calls come newest first: the kT2 call in the first space, then the kT1 one in the other.
  EXPECT_EQ(ids(r.list(bob, docs::kVideocalls)), (std::vector<std::string>{live, other_live}));
}

}  // namespace
}  // namespace brisklane::testing
