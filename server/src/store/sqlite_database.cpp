/*
 * Wraps one SQLite connection behind the Database interface, opened in WAL mode with foreign keys
 * on. Each statement is prepared once and cached under its exact text. query and execute both go
 * through prepare, which resets and rebinds a cached statement. They then step it to the end and
 * reset it again, so the next call starts clean. transaction nests on depth_: the outermost level
 * uses BEGIN IMMEDIATE and COMMIT, inner levels use numbered savepoints. open_sqlite applies every
 * unrecorded migration before returning the connection.
 */
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "store/database.hpp"

namespace brisklane::store {
namespace {

class SqliteDatabase final : public Database {
 public:
  explicit SqliteDatabase(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // On failure SQLite may still hand back a handle that carries the error text, so the message
    // is read from it before it is closed; a null handle means it could not even be allocated.
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Another connection holding the write lock makes a step wait up to 5000 ms before giving up
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    // These settings hold per connection; SQLite leaves foreign keys off unless each connection
    // turns them on.
    exec_script("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
  }

  ~SqliteDatabase() override {
    // Every cached statement must be finalized before closing, or sqlite3_close refuses with
    // SQLITE_BUSY and the connection stays open.
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.stmt);
    sqlite3_close(db_);
  }

  std::vector<Row> query(std::string_view sql, const Params& params) override {
    Statement& statement = prepare(sql, params);
    sqlite3_stmt* stmt = statement.stmt;
    // One name list is shared by every row of this result rather than copied per row.
    const auto& names = column_names(statement);
    const auto columns = static_cast<int>(names->size());
    std::vector<Row> rows;
    while (true) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      // Any code other than ROW or DONE throws through fail, which also resets the statement.
      if (rc != SQLITE_ROW) fail(stmt, sql);
      std::vector<Value> values;
      values.reserve(names->size());
      for (int c = 0; c < columns; ++c) values.push_back(column(stmt, c));
      rows.emplace_back(names, std::move(values));
    }
    sqlite3_reset(stmt);
    return rows;
  }

  std::int64_t execute(std::string_view sql, const Params& params) override {
    sqlite3_stmt* stmt = prepare(sql, params).stmt;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(stmt, sql);
    sqlite3_reset(stmt);
    // sqlite3_changes reports the rows touched by the last completed INSERT, UPDATE or DELETE on
    // this connection.
    return sqlite3_changes(db_);
  }

  void transaction(const std::function<void()>& fn) override {
    // The savepoint is named by the depth before entering: an outer call at depth 0 begins a
    // transaction, and a call nested inside it creates sp1. IMMEDIATE takes the write lock at
    // once, so a write later in fn cannot fail while upgrading a read lock.
    std::string savepoint = "sp" + std::to_string(depth_);
    exec_script(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + savepoint);
    ++depth_;
    try {
      fn();
    } catch (...) {
      // The depth is lowered first so it names the enclosing level again before the rollback runs.
      // An inner failure undoes only its savepoint and leaves the outer transaction open.
      --depth_;
      if (depth_ == 0)
        exec_script("ROLLBACK");
      else
        exec_script("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint);
      // Rethrown so each enclosing level unwinds and rolls back in turn.
      throw;
    }
    --depth_;
    exec_script(depth_ == 0 ? "COMMIT" : "RELEASE " + savepoint);
  }

  int schema_version() override {
    // MAX over an empty table is NULL, so COALESCE turns a fresh database into version 0; the
    // aggregate always yields exactly one row.
    auto rows = query("SELECT COALESCE(MAX(version), 0) AS v FROM schema_migrations", {});
    return static_cast<int>(integer(rows.front(), "v"));
  }

  void migrate(const std::vector<Migration>& list) {
    // Created before the lookup so that a brand-new file can record its first migration.
    exec_script(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT "
        "NULL, applied_at TEXT NOT NULL)");
    // Every migration not yet recorded, not only those above the newest: numbers are set aside
    // for work that lands later, so a lower one may arrive after a higher one was applied.
    std::set<std::int64_t> applied;
    for (const auto& row : query("SELECT version FROM schema_migrations", {}))
      applied.insert(integer(row, "version"));
    for (const auto& m : list) {
      if (applied.count(m.version)) continue;
      // A script and its record share one transaction: a failing script leaves neither, and the
      // exception stops the remaining migrations.
      transaction([&] {
        exec_script(m.sql);
        execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                {static_cast<std::int64_t>(m.version), m.name, iso_now()});
      });
    }
  }

  void exec_script(const std::string& script) {
    char* error = nullptr;
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("database error: " + message);
    }
  }

 private:
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    std::shared_ptr<const Row::Columns> columns;  // read on first use
  };

  // Statement texts are few and constant, so each is prepared once and kept.
  Statement& prepare(std::string_view sql, const Params& params) {
    // Looking up by string_view works without building a std::string, because TextHash and
    // std::equal_to<> are both transparent.
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
      // Reset comes first so that a statement left mid-step by an earlier exception can run again;
      // stale bindings are cleared before the new ones go on.
      sqlite3_reset(it->second.stmt);
      sqlite3_clear_bindings(it->second.stmt);
    } else {
      sqlite3_stmt* fresh = nullptr;
      if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &fresh, nullptr) !=
          SQLITE_OK)
        throw std::runtime_error("database error: " + std::string(sqlite3_errmsg(db_)));
      // The key owns a copy of the text; preparing with an explicit size means the view need not
      // end in a null character.
      it = statements_.emplace(std::string(sql), Statement{fresh, nullptr}).first;
    }
    sqlite3_stmt* stmt = it->second.stmt;
    // A count that differs from the statement's highest parameter index throws before anything is
    // bound.
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
      throw std::runtime_error("database error: wrong parameter count for statement");
    // SQLite numbers parameters from 1.
    for (size_t i = 0; i < params.size(); ++i) bind(stmt, static_cast<int>(i + 1), params[i]);
    return it->second;
  }

  // A schema change makes SQLite prepare the statement again, which can change its columns.
  static const std::shared_ptr<const Row::Columns>& column_names(Statement& statement) {
    const int count = sqlite3_column_count(statement.stmt);
    // The cached list is reused while the names match, so rows already returned keep their list
    // and a changed statement gets a new one.
    bool same = statement.columns && static_cast<int>(statement.columns->size()) == count;
    for (int c = 0; same && c < count; ++c)
      same = (*statement.columns)[static_cast<size_t>(c)] ==
             std::string_view(sqlite3_column_name(statement.stmt, c));
    if (!same) {
      auto names = std::make_shared<Row::Columns>();
      for (int c = 0; c < count; ++c) names->emplace_back(sqlite3_column_name(statement.stmt, c));
      statement.columns = std::move(names);
    }
    return statement.columns;
  }

  // SQLITE_TRANSIENT makes SQLite copy text and blob bytes, so the Value need not outlive the
  // bind.
  static void bind(sqlite3_stmt* stmt, int index, const Value& value) {
    if (std::holds_alternative<std::nullptr_t>(value))
      sqlite3_bind_null(stmt, index);
    else if (auto i = std::get_if<std::int64_t>(&value))
      sqlite3_bind_int64(stmt, index, *i);
    else if (auto d = std::get_if<double>(&value))
      sqlite3_bind_double(stmt, index, *d);
    else if (auto s = std::get_if<std::string>(&value))
      sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else if (auto b = std::get_if<Blob>(&value); b && b->empty())
      sqlite3_bind_zeroblob(stmt, index, 0);  // a null data pointer would store NULL instead
    else if (b)
      sqlite3_bind_blob(stmt, index, b->data(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
  }

  static Value column(sqlite3_stmt* stmt, int c) {
    // The type is that of the value in this row, so one column can give different alternatives
    // from row to row.
    switch (sqlite3_column_type(stmt, c)) {
      case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, c));
      case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
      case SQLITE_TEXT:
        // Text is fetched before its byte count, the order SQLite needs for the count to describe
        // that text.
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                           static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
      case SQLITE_BLOB: {
        auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, c));
        return Blob(data, data + sqlite3_column_bytes(stmt, c));
      }
      default:
        return nullptr;
    }
  }

  [[noreturn]] void fail(sqlite3_stmt* stmt, std::string_view) {
    std::string message = sqlite3_errmsg(db_);
    // Masking the low byte turns an extended code such as SQLITE_CONSTRAINT_UNIQUE into its
    // primary code, so every constraint kind raises ConstraintError.
    bool constraint = (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_CONSTRAINT;
    sqlite3_reset(stmt);
    if (constraint) throw ConstraintError("database error: " + message);
    throw std::runtime_error("database error: " + message);
  }

  sqlite3* db_ = nullptr;
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Grows by one entry per distinct statement text and is never trimmed.
  std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> statements_;
  // Number of transaction calls currently open on this connection.
  int depth_ = 0;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path,
                                      const std::vector<Migration>& to_apply) {
  auto db = std::make_unique<SqliteDatabase>(path);
  // Migrations run before the caller gets the connection, so no query sees an older schema.
  db->migrate(to_apply);
  return db;
}

}  // namespace brisklane::store
