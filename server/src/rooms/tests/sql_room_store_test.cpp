/*
 * Tests the SQL room store on a fresh database file per test. Each room keeps a snapshot, a
 * folded_through sequence and the log appended after it. The tests check four things: appends get
 * increasing sequence numbers, a fold drops log entries up to its sequence, an older fold never
 * replaces a newer snapshot, and a room's rows go when the record they belong to is deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "rooms/room_store.hpp"
#include "store/database.hpp"
#include "support/test_database.hpp"

using namespace brisklane;
namespace fs = std::filesystem;

namespace {

class SqlRoomStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name, so concurrent runs and separate
    // tests never share a database. It is removed first to clear anything left by an earlier run.
    dir_ = fs::temp_directory_path() /
           ("brisklane-rooms-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    db_ = database_.open((dir_ / "db").string());
    // There are two connections to the same file: db_ runs plain SQL for the test, and the store
    // gets its own.
    rooms_ = rooms::make_sql_room_store(database_.open((dir_ / "db").string()));
  }
  void TearDown() override {
    // The store and the connection are released before their folder is deleted.
    rooms_.reset();
    db_.reset();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  brisklane::testing::TestDatabase database_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<rooms::RoomStore> rooms_;
};

}  // namespace

TEST_F(SqlRoomStoreTest, KeepsASnapshotAndTheLogAfterIt) {
  // Binary bytes, NUL included, come back exactly.
  const std::string a("\x00\x01\xff", 3), b("b"), c("c");
  auto first = rooms_->append("doc:1", a);
  auto second = rooms_->append("doc:1", b);
  rooms_->append("doc:2", c);
  EXPECT_LT(first, second);

  auto loaded = rooms_->load("doc:1");
  EXPECT_TRUE(loaded.snapshot.empty());
  ASSERT_EQ(loaded.log.size(), 2u);
  EXPECT_EQ(loaded.log[0].bytes, a);
  EXPECT_EQ(loaded.log[1].seq, second);

  // Folding through `first` stores the snapshot and leaves in the log only the entries after it,
  // here just b.
  rooms_->fold("doc:1", "merged", first);
  loaded = rooms_->load("doc:1");
  EXPECT_EQ(loaded.snapshot, "merged");
  EXPECT_EQ(loaded.folded_through, first);
  ASSERT_EQ(loaded.log.size(), 1u);
  EXPECT_EQ(loaded.log[0].bytes, b);

  // A fold that finishes late, older than the stored one, changes nothing.
  rooms_->fold("doc:1", "newer", second);
  rooms_->fold("doc:1", "older", first);
  loaded = rooms_->load("doc:1");
  EXPECT_EQ(loaded.snapshot, "newer");
  EXPECT_TRUE(loaded.log.empty());
  EXPECT_EQ(rooms_->load("doc:2").log.size(), 1u);
  // A room never written to loads as empty.
  EXPECT_TRUE(rooms_->load("doc:3").empty());
}

// Deleting wall w1 takes away room doc:w1's snapshot and its later log entry, while doc:w2 on the
// remaining wall is untouched.
TEST_F(SqlRoomStoreTest, ARoomGoesWithItsRecord) {
  const char* now = "2026-01-01T00:00:00.000Z";
  db_->execute("INSERT INTO users (id, email, created_at, updated_at) VALUES ('u', 'u@x', ?, ?)",
               {now, now});
  db_->execute("INSERT INTO teams (id, name, created_at, updated_at) VALUES ('t', 'T', ?, ?)",
               {now, now});
  db_->execute(
      "INSERT INTO walls (id, team_id, created_at, updated_at) VALUES ('w1', 't', ?, ?), ('w2', "
      "'t', ?, ?)",
      {now, now, now, now});
  auto seq = rooms_->append("doc:w1", "x");
  rooms_->fold("doc:w1", "x", seq);
  rooms_->append("doc:w1", "y");
  rooms_->append("doc:w2", "z");
  db_->execute("DELETE FROM walls WHERE id = 'w1'");
  EXPECT_TRUE(rooms_->load("doc:w1").empty());
  EXPECT_FALSE(rooms_->load("doc:w2").empty());
}
