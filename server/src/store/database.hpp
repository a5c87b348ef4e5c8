#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brisklane::store {

// SQL values. Blobs travel as std::vector<std::uint8_t>.
using Blob = std::vector<std::uint8_t>;
using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string, Blob>;
using Params = std::vector<Value>;
using Row = std::map<std::string, Value, std::less<>>;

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
class Database {
 public:
  virtual ~Database() = default;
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

// 24 hexadecimal digits: 4 bytes of Unix seconds and 8 random bytes.
std::string new_id();
bool is_valid_id(std::string_view id);

// ISO-8601 UTC with milliseconds, e.g. 2026-01-31T12:00:00.000Z.
std::string iso_now();
std::string iso_from_epoch_seconds(std::int64_t seconds);
std::int64_t epoch_seconds_now();

}  // namespace brisklane::store
