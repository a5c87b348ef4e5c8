// Pages and ordering of the lists the client pages through.
#include <gtest/gtest.h>

#include <cstdio>

#include "read_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// The i-th row is timed at minute i past ten on one day. %02d keeps the text sortable, and the
// callers here stay under 60.
std::string at_minute(int minute) {
  char text[32];
  std::snprintf(text, sizeof text, "2026-02-01T10:%02d:00.000Z", minute);
  return text;
}

// Alice owns the team and the space that every paging test writes into. The members initialise in
// the order written, after r.
struct Paging : ::testing::Test {
  InProcessService r;
  std::string alice = r.user("Alice");
  std::string team = r.team("Alpha", alice);
  std::string space = r.space(team, "Space", alice);

  // `count` rows made by `insert(id, time)`, oldest first; returns their ids newest first.
  template <class Insert>
  std::vector<std::string> make(int count, Insert insert) {
    std::vector<std::string> newest_first;
    for (int i = 0; i < count; ++i) {
      std::string id = store::new_id();
      insert(id, at_minute(i));
      // Putting each new id at the front leaves the oldest last, which is the order the lists are
      // expected to return.
      newest_first.insert(newest_first.begin(), id);
    }
    return newest_first;
  }
};

// Copies up to count ids starting at from, clamped to the end: slice(all, 20, 20) of 25 gives the
// last 5. from must not pass v.size().
std::vector<std::string> slice(const std::vector<std::string>& v, std::size_t from,
                               std::size_t count) {
  return {v.begin() + static_cast<long>(from),
          v.begin() + static_cast<long>(std::min(v.size(), from + count))};
}

TEST_F(Paging, MessagesComeTwentyAtATimeNewestFirst) {
  auto all = make(25, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO messages (id, team_id, author_id, project_id, body, created_at) VALUES "
        "(?, ?, ?, ?, 'm', ?)",
        {id, team, alice, space, t});
  });
  // `first` is how many of the newest the client already holds.
  EXPECT_EQ(ids(r.list(alice, docs::kMessages, {{"project", space}})), slice(all, 0, 20));
  // first is how many of the newest messages the client already holds. With 25 rows, first 20
  // returns the five oldest, and first 40 returns nothing.
  EXPECT_EQ(ids(r.list(alice, docs::kMessages, {{"project", space}, {"first", 20}})),
            slice(all, 20, 20));
  EXPECT_TRUE(r.list(alice, docs::kMessages, {{"project", space}, {"first", 40}}).empty());
  // A negative count is an error, not an empty page.
  EXPECT_NE(r.error(alice, docs::kMessages, {{"project", space}, {"first", -1}}), "");
}

TEST_F(Paging, NotificationsPageByFirstAndAfter) {
  auto all = make(25, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO notifications (id, user_id, team_id, type, created_at) VALUES (?, ?, ?, "
        "'TaskCreated', ?)",
        {id, alice, team, t});
  });
  EXPECT_EQ(ids(r.list(alice, docs::kNotifications, {{"first", 20}})), slice(all, 0, 20));
  // With after 20 the 20 newest are skipped, leaving the last five. Without first, notifications
  // still come 20 at a time.
  EXPECT_EQ(ids(r.list(alice, docs::kNotifications, {{"first", 20}, {"after", 20}})),
            slice(all, 20, 20));
  EXPECT_EQ(ids(r.list(alice, docs::kNotifications)), slice(all, 0, 20));
}

TEST_F(Paging, DocumentsAndFilesPageByLimitAndOffset) {
  auto walls = make(7, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO walls (id, team_id, project_id, title, created_at, updated_at) VALUES "
        "(?, ?, ?, 'D', ?, ?)",
        {id, team, space, t, t});
  });
  auto files = make(7, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO files (id, team_id, project_id, name, created_at) VALUES (?, ?, ?, 'f', "
        "?)",
        {id, team, space, t});
  });
  EXPECT_EQ(ids(r.list(alice, docs::kWalls, {{"project", space}})), walls);
  // With no limit all seven walls come back. Limit 3 at offset 5 holds only indices 5 and 6,
  // matching slice's clamp.
  EXPECT_EQ(ids(r.list(alice, docs::kWalls, {{"project", space}, {"limit", 3}, {"offset", 5}})),
            slice(walls, 5, 3));
  EXPECT_EQ(ids(r.list(alice, docs::kFiles, {{"project", space}})), files);
  // Without project, files are read across the caller's team, and here still match the seven in
  // the space.
  EXPECT_EQ(ids(r.list(alice, docs::kFiles, {{"limit", 2}, {"offset", 1}})), slice(files, 1, 2));
  EXPECT_NE(r.error(alice, docs::kWalls, {{"limit", -5}}), "");
}

TEST_F(Paging, ChatListsAreMostRecentlyWrittenFirst) {
  auto privats = make(3, [&](const std::string& id, const std::string& t) {
    // Every chat shares one created_at, so only last_message, minutes 0 to 2, can produce the
    // newest-first order checked below.
    r.sql("INSERT INTO privats (id, team_id, last_message, created_at) VALUES (?, ?, ?, ?)",
          {id, team, t, "2026-01-01T00:00:00.000Z"});
    r.sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)", {id, alice});
  });
  auto conversations = make(3, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO conversations_ai (id, user_id, team_id, last_message, created_at) VALUES "
        "(?, ?, ?, ?, ?)",
        {id, alice, team, t, "2026-01-01T00:00:00.000Z"});
  });
  EXPECT_EQ(ids(r.list(alice, docs::kPrivats)), privats);
  EXPECT_EQ(ids(r.list(alice, docs::kAiConversations)), conversations);
  auto messages = make(3, [&](const std::string& id, const std::string& t) {
    r.sql(
        "INSERT INTO messages_ai (id, conversation_id, body, type, created_at) VALUES (?, ?, "
        "'x', 'ai', ?)",
        {id, conversations.front(), t});
  });
  // AI messages in a conversation are also returned newest first, by their own created_at.
  EXPECT_EQ(ids(r.list(alice, docs::kAiMessages, {{"aiconversation", conversations.front()}})),
            messages);
}

}  // namespace
}  // namespace brisklane::testing
