#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "store/database.hpp"
#include "store/postgres_dialect.hpp"

namespace brisklane::store {
namespace {

// Type identifiers from PostgreSQL's catalog (pg_type.oid), fixed since its first releases.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kNumeric = 1700, kUnknown = 0;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string trimmed(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

[[noreturn]] void fail_with(const PGresult* result, PGconn* conn) {
  // The primary message only: the detail quotes the values that broke a rule, which are the
  // users' data and do not belong in logs.
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  std::string message = trimmed(primary ? primary : PQerrorMessage(conn));
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // Class 23: integrity constraint violation (unique, foreign key, check, not null).
  if (state && std::strncmp(state, "23", 2) == 0)
    throw ConstraintError("database error: " + message);
  throw std::runtime_error("database error: " + message);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// bytea in its text form, which servers since 9.0 send as \x and hexadecimal digits.
Blob bytea_from_text(const char* text, int length) {
  Blob out;
  if (length < 2 || text[0] != '\\' || text[1] != 'x') {
    std::size_t size = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
    if (!raw) throw std::runtime_error("database error: unreadable binary value");
    out.assign(raw, raw + size);
    PQfreemem(raw);
    return out;
  }
  out.reserve(static_cast<std::size_t>(length - 2) / 2);
  for (int i = 2; i + 1 < length; i += 2) {
    int high = hex_digit(text[i]), low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) throw std::runtime_error("database error: unreadable binary value");
    out.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return out;
}

// A result cell as the Value SQLite would give for it: whole numbers (and booleans, which
// SQLite has none of) as int64, other numbers as double, bytea as a blob, the rest as text.
Value cell(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return nullptr;
  const char* text = PQgetvalue(result, row, column);
  int length = PQgetlength(result, row, column);
  switch (PQftype(result, column)) {
    case kBool:
      return static_cast<std::int64_t>(text[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
      return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
    case kFloat4:
    case kFloat8:
      return std::strtod(text, nullptr);
    case kNumeric:
      // SUM over integers is numeric in PostgreSQL and an integer in SQLite.
      if (!std::strpbrk(text, ".eEN"))
        return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
      return std::strtod(text, nullptr);
    case kBytea:
      return bytea_from_text(text, length);
    default:
      return std::string(text, static_cast<std::size_t>(length));
  }
}

// The type a parameter is sent with when the statement alone does not tell PostgreSQL (as in
// "? IS NULL").
Oid own_type(const Value& value) {
  if (std::holds_alternative<std::int64_t>(value)) return kInt8;
  if (std::holds_alternative<double>(value)) return kFloat8;
  if (std::holds_alternative<Blob>(value)) return kBytea;
  return kText;
}

// Text and integers go untyped so that PostgreSQL reads them as the column or expression they
// meet wants, as SQLite's type affinity does; doubles and blobs carry their type.
Oid first_type(const Value& value) {
  if (std::holds_alternative<double>(value)) return kFloat8;
  if (std::holds_alternative<Blob>(value)) return kBytea;
  return kUnknown;
}

// "could not determine data type of parameter $3" names the parameter (counted from 1).
int undetermined_parameter(const PGresult* result) {
  const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
  const char* dollar = message ? std::strrchr(message, '$') : nullptr;
  return dollar ? std::atoi(dollar + 1) : 0;
}

class PostgresDatabase final : public Database {
 public:
  PostgresDatabase(const std::string& url, const std::string& password) {
    const char* keys[] = {"dbname", "password", "fallback_application_name", nullptr};
    const char* values[] = {url.c_str(), password.empty() ? nullptr : password.c_str(), "brisklane",
                            nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      std::string message = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      throw std::runtime_error("cannot connect to the database: " + message);
    }
    // Notices ("relation already exists, skipping") are not errors; keep them off stderr.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    exec_script("SET client_min_messages = warning; SET TIME ZONE 'UTC'");
  }

  ~PostgresDatabase() override { PQfinish(conn_); }

  Dialect dialect() const override { return Dialect::Postgres; }

  std::vector<Row> query(std::string_view sql, const Params& params) override {
    Result result = run(sql, params);
    const int columns = PQnfields(result.get());
    auto names = std::make_shared<Row::Columns>();
    names->reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) names->emplace_back(PQfname(result.get(), c));
    std::shared_ptr<const Row::Columns> shared = std::move(names);
    const int count = PQntuples(result.get());
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
      std::vector<Value> values;
      values.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) values.push_back(cell(result.get(), r, c));
      rows.emplace_back(shared, std::move(values));
    }
    return rows;
  }

  std::int64_t execute(std::string_view sql, const Params& params) override {
    Result result = run(sql, params);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
  }

  void transaction(const std::function<void()>& fn) override {
    std::string savepoint = "sp" + std::to_string(depth_);
    exec_script(depth_ == 0 ? "BEGIN" : "SAVEPOINT " + savepoint);
    ++depth_;
    try {
      fn();
    } catch (...) {
      --depth_;
      // A lost connection cannot roll back; the server does it when the session ends, and the
      // error that matters is the one that got us here.
      try {
        exec_script(depth_ == 0 ? "ROLLBACK"
                                : "ROLLBACK TO SAVEPOINT " + savepoint + "; RELEASE " + savepoint);
      } catch (const std::exception&) {
      }
      throw;
    }
    --depth_;
    exec_script(depth_ == 0 ? "COMMIT" : "RELEASE " + savepoint);
  }

  int schema_version() override {
    auto rows = query("SELECT COALESCE(MAX(version), 0) AS v FROM schema_migrations", {});
    return static_cast<int>(integer(rows.front(), "v"));
  }

  void migrate(const std::vector<Migration>& list) {
    // Nodes starting together take turns; the second finds the work done.
    exec_script("SELECT pg_advisory_lock(hashtext(current_schema() || '.schema_migrations'))");
    try {
      exec_script(postgres::schema_prologue());
      std::set<std::int64_t> applied;
      for (const auto& row : query("SELECT version FROM schema_migrations", {}))
        applied.insert(integer(row, "version"));
      for (const auto& m : list) {
        if (applied.count(m.version)) continue;
        transaction([&] {
          exec_script(postgres::migration(m));
          execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                  {static_cast<std::int64_t>(m.version), m.name, iso_now()});
        });
      }
    } catch (...) {
      unlock_migrations();
      throw;
    }
    unlock_migrations();
  }

 private:
  struct Prepared {
    std::string name;
    std::vector<Oid> types;  // as prepared
  };

  void unlock_migrations() {
    try {
      exec_script("SELECT pg_advisory_unlock(hashtext(current_schema() || '.schema_migrations'))");
    } catch (const std::exception&) {
    }
  }

  void exec_script(const std::string& script) {
    Result result(PQexec(conn_, script.c_str()), &PQclear);
    auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail_with(result.get(), conn_);
  }

  // Statement texts are few and constant, so each is prepared once per signature of
  // parameter types and kept.
  Result run(std::string_view sql, const Params& params) {
    std::string key(sql);
    key += '\0';
    for (const auto& p : params) key += static_cast<char>('0' + p.index());
    auto it = prepared_.find(key);
    if (it == prepared_.end()) it = prepared_.emplace(key, prepare(sql, params)).first;
    const Prepared& statement = it->second;

    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const Value& p = params[i];
      if (auto n = std::get_if<std::int64_t>(&p)) {
        texts[i] = std::to_string(*n);
      } else if (auto d = std::get_if<double>(&p)) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", *d);
        texts[i] = buffer;
      } else if (auto s = std::get_if<std::string>(&p)) {
        if (s->find('\0') != std::string::npos)
          throw std::runtime_error("database error: text holds a NUL character");
        values[i] = s->c_str();
        lengths[i] = static_cast<int>(s->size());
        continue;
      } else if (auto b = std::get_if<Blob>(&p)) {
        values[i] = reinterpret_cast<const char*>(b->data());
        lengths[i] = static_cast<int>(b->size());
        formats[i] = 1;
        if (b->empty()) values[i] = "";
        continue;
      } else {
        continue;  // null
      }
      values[i] = texts[i].c_str();
      lengths[i] = static_cast<int>(texts[i].size());
    }
    Result result(PQexecPrepared(conn_, statement.name.c_str(), static_cast<int>(params.size()),
                                 values.data(), lengths.data(), formats.data(), 0),
                  &PQclear);
    auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail_with(result.get(), conn_);
    return result;
  }

  Prepared prepare(std::string_view sql, const Params& params) {
    std::string text;
    try {
      text = postgres::statement(sql);
    } catch (const std::invalid_argument& e) {
      throw std::runtime_error(std::string("database error: ") + e.what());
    }
    Prepared statement{"s" + std::to_string(prepared_.size()), {}};
    for (const auto& p : params) statement.types.push_back(first_type(p));
    // A statement that fails inside a transaction spoils the transaction, so each attempt
    // there runs in a savepoint of its own.
    const bool inside = depth_ > 0;
    // Each round fixes the type of one parameter PostgreSQL could not work out by itself.
    for (std::size_t round = 0; round <= params.size(); ++round) {
      if (inside) exec_script("SAVEPOINT prepare_statement");
      Result result(PQprepare(conn_, statement.name.c_str(), text.c_str(),
                              static_cast<int>(params.size()), statement.types.data()),
                    &PQclear);
      auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
      if (inside)
        exec_script(status == PGRES_COMMAND_OK
                        ? "RELEASE prepare_statement"
                        : "ROLLBACK TO SAVEPOINT prepare_statement; RELEASE prepare_statement");
      if (status == PGRES_COMMAND_OK) return statement;
      const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
      int which =
          state && std::strcmp(state, "42P18") == 0 ? undetermined_parameter(result.get()) : 0;
      if (which < 1 || static_cast<std::size_t>(which) > params.size() ||
          statement.types[static_cast<std::size_t>(which - 1)] != kUnknown)
        fail_with(result.get(), conn_);
      statement.types[static_cast<std::size_t>(which - 1)] =
          own_type(params[static_cast<std::size_t>(which - 1)]);
    }
    throw std::runtime_error("database error: cannot prepare statement");
  }

  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, Prepared> prepared_;
  int depth_ = 0;
};

}  // namespace

std::unique_ptr<Database> open_postgres(const std::string& url, const std::string& password,
                                        const std::vector<Migration>& to_apply) {
  auto db = std::make_unique<PostgresDatabase>(url, password);
  db->migrate(to_apply);
  return db;
}

}  // namespace brisklane::store
