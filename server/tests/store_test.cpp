#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "auth/crypto.hpp"
#include "auth/sessions.hpp"
#include "store/database.hpp"

using namespace brisklane;
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("brisklane-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path() const { return (dir_ / "db.sqlite").string(); }
  fs::path dir_;
};

TEST_F(StoreTest, MigrationsCreateEveryRecordTableOnceAndReopenCleanly) {
  {
    auto db = store::open_sqlite(path());
    EXPECT_EQ(db->schema_version(), store::migrations().back().version);
    for (const char* table : {"users",
                              "teams",
                              "team_members",
                              "settings",
                              "sessions",
                              "projects",
                              "privats",
                              "state_types",
                              "tasks",
                              "tags",
                              "tracking_times",
                              "messages",
                              "entities",
                              "reactions",
                              "files",
                              "folders",
                              "walls",
                              "events",
                              "meetingrooms",
                              "videocalls",
                              "notifications",
                              "conversations_ai",
                              "messages_ai",
                              "github_links",
                              "github_installations"}) {
      EXPECT_TRUE(db->query_one("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                                {std::string(table)}))
          << table;
    }
    EXPECT_EQ(store::text(*db->query_one("PRAGMA journal_mode"), "journal_mode"), "wal");
    EXPECT_EQ(store::integer(*db->query_one("PRAGMA foreign_keys"), "foreign_keys"), 1);
  }
  auto again = store::open_sqlite(path());
  EXPECT_EQ(store::integer(*again->query_one("SELECT COUNT(*) AS n FROM schema_migrations"), "n"),
            static_cast<std::int64_t>(store::migrations().size()));
}

TEST_F(StoreTest, AFailingMigrationLeavesTheEarlierVersionIntact) {
  std::vector<store::Migration> list = {
      {1, "one", "CREATE TABLE a (x INTEGER);"},
      {2, "broken", "CREATE TABLE b (y INTEGER); INSERT INTO nowhere VALUES (1);"},
  };
  EXPECT_THROW(store::open_sqlite(path(), list), std::runtime_error);
  auto db = store::open_sqlite(path(), {list[0]});
  EXPECT_EQ(db->schema_version(), 1);
  EXPECT_FALSE(db->query_one("SELECT 1 FROM sqlite_master WHERE name = 'b'"));
}

TEST_F(StoreTest, AMigrationNumberedBelowTheNewestAppliedStillRunsWhenItArrives) {
  std::vector<store::Migration> first = {{1, "one", "CREATE TABLE a (x INTEGER);"},
                                         {3, "three", "CREATE TABLE c (z INTEGER);"}};
  store::open_sqlite(path(), first);
  auto db =
      store::open_sqlite(path(), {first[0], {2, "two", "CREATE TABLE b (y INTEGER);"}, first[1]});
  EXPECT_TRUE(db->query_one("SELECT 1 FROM sqlite_master WHERE name = 'b'"));
  EXPECT_EQ(db->schema_version(), 3);
}

TEST_F(StoreTest, TransactionsRollBackAndValuesTravelOnlyAsParameters) {
  auto db = store::open_sqlite(path(), {{1, "t", "CREATE TABLE t (v TEXT);"}});
  const std::string hostile = "x'); DROP TABLE t; --";
  EXPECT_THROW(db->transaction([&] {
    db->execute("INSERT INTO t (v) VALUES (?)", {hostile});
    db->transaction([&] { db->execute("INSERT INTO t (v) VALUES (?)", {std::string("inner")}); });
    throw std::runtime_error("abort");
  }),
               std::runtime_error);
  EXPECT_EQ(db->query("SELECT v FROM t").size(), 0u);
  db->execute("INSERT INTO t (v) VALUES (?)", {hostile});
  EXPECT_EQ(store::text(*db->query_one("SELECT v FROM t"), "v"), hostile);
  EXPECT_THROW(db->execute("INSERT INTO t (v) VALUES (?)", {}), std::runtime_error);
}

TEST(Ids, TwentyFourHexDigitsStartingWithTheTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    std::string id = store::new_id();
    ASSERT_TRUE(store::is_valid_id(id)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
  auto seconds = std::stoll(store::new_id().substr(0, 8), nullptr, 16);
  EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(store::epoch_seconds_now()), 5);
  EXPECT_FALSE(store::is_valid_id("0123456789ABCDEF01234567"));
  EXPECT_FALSE(store::is_valid_id("0123"));
}

TEST_F(StoreTest, SessionsRotateRefreshTokensAndExpireAccessTokens) {
  auto db = store::open_sqlite(path());
  db->execute(
      "INSERT INTO users (id, email, created_at, updated_at) VALUES ('u1', 'a@b.c', 'x', 'x')");
  auth::Sessions sessions(*db, {60, 3600});
  auto first = sessions.open("u1");
  EXPECT_EQ(sessions.user_for_access(first.access_token).value_or(""), "u1");
  EXPECT_FALSE(sessions.user_for_access("forged"));
  // Nothing stored reveals a token.
  EXPECT_FALSE(
      db->query_one("SELECT 1 FROM sessions WHERE refresh_hash = ?", {first.refresh_token}));

  auto second = sessions.refresh(first.refresh_token);
  ASSERT_TRUE(second);
  EXPECT_FALSE(sessions.refresh(first.refresh_token)) << "a used refresh token is spent";
  EXPECT_EQ(sessions.user_for_access(second->access_token).value_or(""), "u1");

  db->execute("UPDATE access_tokens SET expires_at = 0");
  EXPECT_FALSE(sessions.user_for_access(second->access_token));

  sessions.close(second->refresh_token, "");
  EXPECT_FALSE(sessions.refresh(second->refresh_token));
}

TEST_F(StoreTest, AccountLinksWorkOnceForTheirOwnerAndPurpose) {
  auto db = store::open_sqlite(path());
  db->execute(
      "INSERT INTO users (id, email, created_at, updated_at) VALUES ('u1', 'a@b.c', 'x', 'x'), "
      "('u2', 'd@e.f', 'x', 'x')");
  std::string token = auth::create_account_token(*db, "u1", "verify", 60);
  using C = auth::AccountTokenCheck;
  EXPECT_EQ(auth::consume_account_token(*db, "u2", "verify", token), C::invalid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "reset", token), C::invalid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "verify", token), C::valid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "verify", token), C::used);
  std::string old = auth::create_account_token(*db, "u1", "reset", -1);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "reset", old), C::invalid);
}

TEST(Passwords, Argon2idHashesVerifyOnlyTheRightPassword) {
  std::string hash = auth::hash_password("correct horse");
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(auth::verify_password(hash, "correct horse"));
  EXPECT_FALSE(auth::verify_password(hash, "correct horsE"));
  EXPECT_FALSE(auth::verify_password("", "anything"));
}
