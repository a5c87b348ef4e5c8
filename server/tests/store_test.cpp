/*
 * Tests the storage layer on whichever back-end TestDatabase opens, SQLite or a fresh PostgreSQL
 * schema. The tests cover migrations, transactions and their nesting, parameter binding, value
 * round trips and the kinds of error raised. Generated ids and the auth helpers stored through it
 * are checked too: sessions with rotating refresh tokens, single-use account tokens and Argon2id
 * password hashes. StoreTest gives each test its own temporary folder, so no test sees another's
 * data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "auth/crypto.hpp"
#include "auth/sessions.hpp"
#include "store/database.hpp"
#include "support/test_database.hpp"

using namespace brisklane;
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pid plus test name gives each process and each test its own folder, emptied before use.
    dir_ = fs::temp_directory_path() /
           ("brisklane-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path() const { return (dir_ / "db.sqlite").string(); }
  // The back-end this run tests: SQLite, or a fresh PostgreSQL schema.
  std::unique_ptr<store::Database> open(
      const std::vector<store::Migration>& list = store::migrations()) const {
    // path() is handed over for either back-end, together with the migration list to apply.
    return database_.open(path(), list);
  }
  // Probes a table by counting its rows; any runtime_error, such as one for a missing table,
  // counts as absent.
  static bool has_table(store::Database& db, const std::string& table) {
    try {
      db.query("SELECT COUNT(*) AS n FROM " + table);
      return true;
    } catch (const std::runtime_error&) {
      return false;
    }
  }
  fs::path dir_;
  brisklane::testing::TestDatabase database_;
};

TEST_F(StoreTest, MigrationsCreateEveryRecordTableOnceAndReopenCleanly) {
  {
    auto db = open();
    // A fresh database reports the version of the last migration in the list.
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
      EXPECT_TRUE(has_table(*db, table)) << table;
    }
    if (!brisklane::testing::TestDatabase::postgres()) {
      EXPECT_EQ(store::text(*db->query_one("PRAGMA journal_mode"), "journal_mode"), "wal");
      EXPECT_EQ(store::integer(*db->query_one("PRAGMA foreign_keys"), "foreign_keys"), 1);
    }
  }
  auto again = open();
  // Reopening applies nothing twice: schema_migrations has exactly one row per migration.
  EXPECT_EQ(store::integer(*again->query_one("SELECT COUNT(*) AS n FROM schema_migrations"), "n"),
            static_cast<std::int64_t>(store::migrations().size()));
}

TEST_F(StoreTest, AFailingMigrationLeavesTheEarlierVersionIntact) {
  std::vector<store::Migration> list = {
      {1, "one", "CREATE TABLE a (x INTEGER);"},
      {2, "broken", "CREATE TABLE b (y INTEGER); INSERT INTO nowhere VALUES (1);"},
  };
  // Migration 2 creates b and then fails on a missing table, so opening throws.
  EXPECT_THROW(open(list), std::runtime_error);
  auto db = open({list[0]});
  EXPECT_EQ(db->schema_version(), 1);
  // The failed migration is undone entirely, so b does not exist and the version stays 1.
  EXPECT_FALSE(has_table(*db, "b"));
}

TEST_F(StoreTest, AMigrationNumberedBelowTheNewestAppliedStillRunsWhenItArrives) {
  std::vector<store::Migration> first = {{1, "one", "CREATE TABLE a (x INTEGER);"},
                                         {3, "three", "CREATE TABLE c (z INTEGER);"}};
  open(first);
  // Version 2 arrives after 1 and 3 were applied. It runs because it was never recorded, not
  // skipped for being below the newest, and the reported version stays 3, the highest.
  auto db = open({first[0], {2, "two", "CREATE TABLE b (y INTEGER);"}, first[1]});
  EXPECT_TRUE(has_table(*db, "b"));
  EXPECT_EQ(db->schema_version(), 3);
}

TEST_F(StoreTest, TransactionsRollBackAndValuesTravelOnlyAsParameters) {
  auto db = open({{1, "t", "CREATE TABLE t (v TEXT);"}});
  // Text full of quotes and statement syntax is only ever bound as a value, so it must be stored
  // literally and the table must survive.
  const std::string hostile = "x'); DROP TABLE t; --";
  // The throw after the nested transaction undoes both inserts, the inner one included, so the
  // table stays empty.
  EXPECT_THROW(db->transaction([&] {
    db->execute("INSERT INTO t (v) VALUES (?)", {hostile});
    db->transaction([&] { db->execute("INSERT INTO t (v) VALUES (?)", {std::string("inner")}); });
    throw std::runtime_error("abort");
  }),
               std::runtime_error);
  EXPECT_EQ(db->query("SELECT v FROM t").size(), 0u);
  db->execute("INSERT INTO t (v) VALUES (?)", {hostile});
  EXPECT_EQ(store::text(*db->query_one("SELECT v FROM t"), "v"), hostile);
  // A placeholder with no value supplied is an error, not a NULL.
  EXPECT_THROW(db->execute("INSERT INTO t (v) VALUES (?)", {}), std::runtime_error);
}

TEST_F(StoreTest, ValuesComeBackAsTheyWentInWhateverTheBackEnd) {
  auto db =
      open({{1, "v", "CREATE TABLE v (id INTEGER NOT NULL, t TEXT, n INTEGER, d REAL, b BLOB);"}});
  store::Blob every_byte;
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<std::uint8_t>(i));
  const std::int64_t big = 9007199254740993;  // beyond what a double holds exactly
  // Cases cover empty text and blob, zero, text holding quotes, a ? and a $1 that must not act as
  // placeholders, and a large integer. They also cover every byte value, tiny and huge doubles, a
  // blob of one zero byte, and a row of all NULLs.
  struct Case {
    store::Value t, n, d, b;
  } cases[] = {
      {std::string("plain"), std::int64_t{0}, 0.0, store::Blob{}},
      {std::string("it's a 'quote' ? and $1"), big, 0.1, every_byte},
      {std::string("Ünïcode ✓"), std::int64_t{-42}, -2.5e300, store::Blob{0}},
      {nullptr, nullptr, nullptr, nullptr},
  };
  std::int64_t id = 0;
  for (const auto& c : cases) {
    // ++id numbers the rows 1 to 4, so each query reads back just the row it inserted.
    db->execute("INSERT INTO v (id, t, n, d, b) VALUES (?, ?, ?, ?, ?)",
                {++id, c.t, c.n, c.d, c.b});
    auto row = db->query_one("SELECT t, n, d, b FROM v WHERE id = ?", {id});
    ASSERT_TRUE(row);
    EXPECT_EQ(*row->find("t"), c.t) << id;
    EXPECT_EQ(*row->find("n"), c.n) << id;
    EXPECT_EQ(*row->find("d"), c.d) << id;
    EXPECT_EQ(*row->find("b"), c.b) << id;
  }
  // Question marks inside literals are text; a numbered placeholder may come twice, and a bare
  // one after it takes the next number, as SQLite counts.
  auto row = db->query_one(
      "SELECT '?' AS mark, 'a''?b' AS quoted, ?1 || ?1 AS twice, ? AS third, COUNT(*) AS "
      "rowCount FROM v WHERE t = ?2 OR t IS NULL",
      {std::string("x"), std::string("plain")});
  ASSERT_TRUE(row);
  // ?1 is bound to "x" and used twice, giving "xx", and the bare ? after it takes number 2,
  // "plain", as does ?2. The WHERE then matches row 1 (t "plain") and row 4 (t NULL), so the count
  // is 2.
  EXPECT_EQ(store::text(*row, "mark"), "?");
  EXPECT_EQ(store::text(*row, "quoted"), "a'?b");
  EXPECT_EQ(store::text(*row, "twice"), "xx");
  EXPECT_EQ(store::text(*row, "third"), "plain");
  EXPECT_EQ(store::integer(*row, "rowCount"), 2) << "an alias keeps its case";
  // A parameter whose type only its value tells.
  EXPECT_EQ(db->query("SELECT id FROM v WHERE (? IS NULL OR t = ?)", {nullptr, nullptr}).size(),
            4u);
  // A bound integer takes part in arithmetic: 41 + 1 gives 42.
  EXPECT_EQ(store::integer(*db->query_one("SELECT ? + 1 AS n", {std::int64_t{41}}), "n"), 42);
  // execute returns the rows changed: ids 2, 3 and 4 are above 1, so 3, even though no value
  // differs.
  EXPECT_EQ(db->execute("UPDATE v SET n = n WHERE id > ?", {std::int64_t{1}}), 3);
}

TEST_F(StoreTest, NestedTransactionsRollBackOnlyTheirOwnWork) {
  // v is UNIQUE, so a second 'outer' breaks a rule.
  auto db = open({{1, "t", "CREATE TABLE t (v TEXT UNIQUE);"}});
  db->transaction([&] {
    db->execute("INSERT INTO t (v) VALUES ('outer')");
    // The throw undoes the inner transaction and the one nested in it, while the outer transaction
    // carries on.
    EXPECT_THROW(db->transaction([&] {
      db->execute("INSERT INTO t (v) VALUES ('inner')");
      db->transaction([&] { db->execute("INSERT INTO t (v) VALUES ('innermost')"); });
      throw std::runtime_error("abort the inner one");
    }),
                 std::runtime_error);
    // A failed statement in a nested transaction leaves the outer one usable.
    EXPECT_THROW(db->transaction([&] { db->execute("INSERT INTO t (v) VALUES ('outer')"); }),
                 store::ConstraintError);
    db->execute("INSERT INTO t (v) VALUES ('after')");
  });
  std::vector<std::string> kept;
  for (const auto& row : db->query("SELECT v FROM t ORDER BY v"))
    kept.push_back(store::text(row, "v"));
  // Only the outer transaction's own rows remain, sorted alphabetically.
  EXPECT_EQ(kept, (std::vector<std::string>{"after", "outer"}));
}

TEST_F(StoreTest, BrokenRulesAndBadStatementsAreClearErrors) {
  auto db = open({{1, "t",
                   "CREATE TABLE p (id TEXT PRIMARY KEY);"
                   "CREATE TABLE c (id TEXT PRIMARY KEY, p TEXT NOT NULL REFERENCES p(id));"}});
  db->execute("INSERT INTO p (id) VALUES (?)", {std::string("a")});
  // SQLite checks foreign keys only with the pragma the back-end sets; both refuse.
  for (auto [sql, params] : std::vector<std::pair<std::string, store::Params>>{
           {"INSERT INTO p (id) VALUES (?)", {std::string("a")}},
           {"INSERT INTO c (id, p) VALUES (?, ?)", {std::string("x"), std::string("none")}},
           {"INSERT INTO c (id, p) VALUES (?, ?)", {std::string("x"), nullptr}},
       }) {
    // A duplicate primary key, a reference to a missing parent and a NULL in a NOT NULL column
    // must each raise ConstraintError.
    EXPECT_THROW(db->execute(sql, params), store::ConstraintError) << sql;
  }
  // An unknown column, a misspelt keyword and an unclosed string must raise a plain runtime_error
  // starting with "database error: ", never ConstraintError.
  for (auto sql : {"SELECT nothing FROM p", "SELEC 1", "SELECT 'open"}) {
    try {
      db->query(sql);
      ADD_FAILURE() << sql;
    } catch (const store::ConstraintError&) {
      ADD_FAILURE() << "not a broken rule: " << sql;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("database error: ", 0), 0u) << e.what();
    }
  }
  // The connection is still good after the failures.
  EXPECT_EQ(db->query("SELECT id FROM p").size(), 1u);
}

TEST(Ids, TwentyFourHexDigitsStartingWithTheTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // Each id must be 24 hex digits, and 200 calls must give 200 distinct ids.
    std::string id = store::new_id();
    ASSERT_TRUE(store::is_valid_id(id)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
  // The first 8 hex digits read as seconds must be within 5 s of now.
  auto seconds = std::stoll(store::new_id().substr(0, 8), nullptr, 16);
  EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(store::epoch_seconds_now()), 5);
  // Uppercase digits and short ids are refused.
  EXPECT_FALSE(store::is_valid_id("0123456789ABCDEF01234567"));
  EXPECT_FALSE(store::is_valid_id("0123"));
}

TEST_F(StoreTest, SessionsRotateRefreshTokensAndExpireAccessTokens) {
  auto db = open();
  db->execute(
      "INSERT INTO users (id, email, created_at, updated_at) VALUES ('u1', 'a@b.c', 'x', 'x')");
  auth::Sessions sessions(*db, {60, 3600});
  auto first = sessions.open("u1");
  EXPECT_EQ(sessions.user_for_access(first.access_token).value_or(""), "u1");
  EXPECT_FALSE(sessions.user_for_access("forged"));
  // Nothing stored reveals a token.
  EXPECT_FALSE(
      db->query_one("SELECT 1 FROM sessions WHERE refresh_hash = ?", {first.refresh_token}));

  // Refreshing gives a new pair and spends the old refresh token, so using it again fails.
  auto second = sessions.refresh(first.refresh_token);
  ASSERT_TRUE(second);
  EXPECT_FALSE(sessions.refresh(first.refresh_token)) << "a used refresh token is spent";
  EXPECT_EQ(sessions.user_for_access(second->access_token).value_or(""), "u1");

  // An expiry of 0 lies in the past, so the access token is refused even though its session is
  // open.
  db->execute("UPDATE access_tokens SET expires_at = 0");
  EXPECT_FALSE(sessions.user_for_access(second->access_token));

  // Closing by refresh token ends the session, so that token can no longer refresh.
  sessions.close(second->refresh_token, "");
  EXPECT_FALSE(sessions.refresh(second->refresh_token));
}

TEST_F(StoreTest, AccountLinksWorkOnceForTheirOwnerAndPurpose) {
  auto db = open();
  db->execute(
      "INSERT INTO users (id, email, created_at, updated_at) VALUES ('u1', 'a@b.c', 'x', 'x'), "
      "('u2', 'd@e.f', 'x', 'x')");
  std::string token = auth::create_account_token(*db, "u1", "verify", 60);
  using C = auth::AccountTokenCheck;
  // A token is bound to its user and purpose: the wrong user or purpose reads as invalid, the
  // first right use as valid, a second use as used.
  EXPECT_EQ(auth::consume_account_token(*db, "u2", "verify", token), C::invalid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "reset", token), C::invalid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "verify", token), C::valid);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "verify", token), C::used);
  // Made with -1 instead of 60, the token reads as invalid, not valid.
  std::string old = auth::create_account_token(*db, "u1", "reset", -1);
  EXPECT_EQ(auth::consume_account_token(*db, "u1", "reset", old), C::invalid);
}

TEST(Passwords, Argon2idHashesVerifyOnlyTheRightPassword) {
  std::string hash = auth::hash_password("correct horse");
  // The hash is in the encoded form that starts with its algorithm's name. A one-letter change in
  // the password fails, and an empty hash verifies nothing.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(auth::verify_password(hash, "correct horse"));
  EXPECT_FALSE(auth::verify_password(hash, "correct horsE"));
  EXPECT_FALSE(auth::verify_password("", "anything"));
}
