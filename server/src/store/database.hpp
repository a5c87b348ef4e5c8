#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brisklane::store {

// SQL values. Blobs travel as std::vector<std::uint8_t>.
using Blob = std::vector<std::uint8_t>;
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;
using Params = std::vector<Value>;

// One result row. Every row of a statement shares the one list of column names, so a row
// costs one allocation besides its text and blob values.
class Row {
 public:
  using Columns = std::vector<std::string>;

  Row() = default;
  Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  // The value of the first column of that name, or null when the row has none.
  const Value* find(std::string_view column) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
      if ((*columns_)[i] == column) return &values_[i];
    return nullptr;
  }

  // Walks (name, value) pairs in column order.
  class const_iterator {
   public:
    using value_type = std::pair<const std::string&, const Value&>;
    const_iterator(const Row* row, std::size_t index) : row_(row), index_(index) {}
    value_type operator*() const { return {(*row_->columns_)[index_], row_->values_[index_]}; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const Row* row_;
    std::size_t index_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, values_.size()}; }
  std::size_t size() const { return values_.size(); }

 private:
  std::shared_ptr<const Columns> columns_;
  std::vector<Value> values_;
};

// A statement broke a rule of the schema (a unique key, a foreign key, a check); both back-ends
// throw it, so callers may tell a duplicate from a failure.
class ConstraintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Readers that tolerate NULL (and a number where text is expected, as SQLite allows).
std::string text(const Row& row, std::string_view column);
std::optional<std::string> optional_text(const Row& row, std::string_view column);
std::int64_t integer(const Row& row, std::string_view column);
double real(const Row& row, std::string_view column);
bool boolean(const Row& row, std::string_view column);
bool is_null(const Row& row, std::string_view column);

Value nullable(const std::optional<std::string>& text);

// The storage interface. Statements are constant text written in this code base with "?"
// placeholders; values from outside only ever travel as parameters. A PostgreSQL back-end
// rewrites the placeholders to $n and keeps the same statements.
enum class Dialect { Sqlite, Postgres };

class Database {
 public:
  virtual ~Database() = default;
  // Which SQL the few statements without a common form (full-text search) must be written in.
  virtual Dialect dialect() const { return Dialect::Sqlite; }
  virtual std::vector<Row> query(std::string_view sql, const Params& params = {}) = 0;
  // Returns the number of rows changed.
  virtual std::int64_t execute(std::string_view sql, const Params& params = {}) = 0;
  // Runs fn atomically; an exception rolls everything back and propagates. Nests.
  virtual void transaction(const std::function<void()>& fn) = 0;
  virtual int schema_version() = 0;

  std::optional<Row> query_one(std::string_view sql, const Params& params = {}) {
    auto rows = query(sql, params);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }
};

struct Migration {
  int version;
  std::string name;
  std::string sql;  // several statements
};

// The migrations compiled into this binary, in order.
const std::vector<Migration>& migrations();

// Opens (creating if needed) the SQLite database with WAL, foreign keys and a busy timeout,
// and applies every migration newer than the stored version. Throws std::runtime_error.
std::unique_ptr<Database> open_sqlite(const std::string& path,
                                      const std::vector<Migration>& to_apply = migrations());

// Connects to PostgreSQL at a libpq address (postgresql://user@host:port/name?options),
// with the password given apart from it (empty: libpq's own sources, such as PGPASSWORD or
// the password file), and applies every migration not yet recorded, one at a time across the
// nodes that share the database. Throws std::runtime_error.
std::unique_ptr<Database> open_postgres(const std::string& url, const std::string& password,
                                        const std::vector<Migration>& to_apply = migrations());

// Whether a database setting names a PostgreSQL database (and not SQLite's file).
bool is_postgres_url(std::string_view setting);

// The service's database: PostgreSQL when `url` names one, otherwise the SQLite file at
// `sqlite_path`. Throws std::runtime_error.
std::unique_ptr<Database> open_database(const std::string& url, const std::string& password,
                                        const std::string& sqlite_path);

// 24 hexadecimal digits: 4 bytes of Unix seconds and 8 random bytes.
std::string new_id();
bool is_valid_id(std::string_view id);

// ISO-8601 UTC with milliseconds, e.g. 2026-01-31T12:00:00.000Z.
std::string iso_now();
std::string iso_from_epoch_seconds(std::int64_t seconds);
std::int64_t epoch_seconds_now();

}  // namespace brisklane::store
