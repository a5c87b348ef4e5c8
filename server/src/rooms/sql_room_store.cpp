/*
 * Keeps each room's snapshot and its log of updates in SQL tables. load reads the snapshot and
 * every logged update after its folded_through mark in one transaction. append inserts one update
 * and returns the sequence number the database assigned it. fold replaces the snapshot and deletes
 * the log rows it covers. One mutex serialises all three, so the connections' thread appending and
 * the folding thread folding never use the connection at the same moment. On SQLite, automatic
 * checkpoints are turned off and each fold is followed by a passive checkpoint instead.
 */
#include <mutex>

#include "rooms/room_store.hpp"

namespace brisklane::rooms {

namespace {

// Copies the bytes into a Blob so they bind as a blob parameter rather than as text.
store::Blob blob(std::string_view bytes) {
  return store::Blob(bytes.begin(), bytes.end());
}

// Reads a column whether the driver returned it as a blob or as text. A missing column, or any
// other value type, yields an empty string.
std::string bytes_of(const store::Row& row, std::string_view column) {
  const store::Value* value = row.find(column);
  if (!value) return {};
  if (auto b = std::get_if<store::Blob>(value)) return std::string(b->begin(), b->end());
  if (auto t = std::get_if<std::string>(value)) return *t;
  return {};
}

class SqlRoomStore final : public RoomStore {
 public:
  explicit SqlRoomStore(std::unique_ptr<store::Database> db) : db_(std::move(db)) {
    // Appends run on the connections' thread and must stay quick: the log's pages are
    // copied into the database file after folds, on the folding thread, instead of inside
    // whichever append crosses the journal's threshold. PostgreSQL has no such step.
    if (sqlite()) db_->query("PRAGMA wal_autocheckpoint = 0");
  }

  // With no snapshot row, folded_through keeps StoredRoom's default and the log query starts from
  // it, so the whole log is returned. The transaction keeps a fold from landing between the two
  // reads.
  StoredRoom load(const std::string& room) override {
    std::lock_guard lock(mutex_);
    StoredRoom out;
    db_->transaction([&] {
      auto snapshot =
          db_->query_one("SELECT state, folded_through FROM room_snapshots WHERE room = ?", {room});
      if (snapshot) {
        out.snapshot = bytes_of(*snapshot, "state");
        out.folded_through = store::integer(*snapshot, "folded_through");
      }
      // Only updates after the fold mark are read, in sequence order, since the snapshot already
      // holds the earlier ones.
      for (const auto& row :
           db_->query("SELECT seq, state FROM room_updates WHERE room = ? AND seq > ? ORDER BY seq",
                      {room, out.folded_through}))
        out.log.push_back({store::integer(row, "seq"), bytes_of(row, "state")});
    });
    return out;
  }

  std::int64_t append(const std::string& room, std::string_view update) override {
    std::lock_guard lock(mutex_);
    // The seq is assigned by the insert and read back through RETURNING. It is the number a later
    // fold names as through, which lets fold delete exactly the log rows it covers.
    auto row = db_->query_one("INSERT INTO room_updates (room, state) VALUES (?, ?) RETURNING seq",
                              {room, blob(update)});
    return store::integer(*row, "seq");
  }

  void fold(const std::string& room, std::string_view state, std::int64_t through) override {
    std::lock_guard lock(mutex_);
    db_->transaction([&] {
      auto stored =
          db_->query_one("SELECT folded_through FROM room_snapshots WHERE room = ?", {room});
      // A fold that is no newer than the stored one is ignored. For example, with folded_through
      // 40 stored, a late fold through 32 returns without touching the snapshot or the log, so
      // folds finishing out of order cannot roll the state back.
      if (stored && store::integer(*stored, "folded_through") >= through) return;
      db_->execute(
          "INSERT INTO room_snapshots (room, state, folded_through, updated_at) VALUES (?, ?, ?, "
          "?) ON CONFLICT (room) DO UPDATE SET state = excluded.state, folded_through = "
          "excluded.folded_through, updated_at = excluded.updated_at",
          {room, blob(state), through, store::iso_now()});
      // The snapshot write and the deletion of the log rows it covers share one transaction, so a
      // load sees either the old snapshot with those rows or the new snapshot without them.
      db_->execute("DELETE FROM room_updates WHERE room = ? AND seq <= ?", {room, through});
    });
    // This runs after the transaction but still under the lock. With automatic checkpoints off,
    // this is the point where the journal is copied into the database file, on the folding thread;
    // PASSIVE does not wait for other connections.
    if (sqlite()) db_->query("PRAGMA wal_checkpoint(PASSIVE)");
  }

 private:
  bool sqlite() const { return db_->dialect() == store::Dialect::Sqlite; }

  std::mutex mutex_;
  std::unique_ptr<store::Database> db_;
};

}  // namespace

// Hands the connection to the store, which owns it from then on.
std::unique_ptr<RoomStore> make_sql_room_store(std::unique_ptr<store::Database> connection) {
  return std::make_unique<SqlRoomStore>(std::move(connection));
}

}  // namespace brisklane::rooms
