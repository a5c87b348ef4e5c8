#include "store/postgres_dialect.hpp"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "store/search_sql.hpp"

namespace brisklane::store::postgres {
namespace {

bool word_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool digit(char c) {
  return c >= '0' && c <= '9';
}

bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

bool mixed_case(std::string_view word) {
  bool upper = false, lower = false;
  for (char c : word) {
    upper = upper || std::isupper(static_cast<unsigned char>(c));
    lower = lower || std::islower(static_cast<unsigned char>(c));
  }
  return upper && lower;
}

// The end of the literal, quoted name or comment that starts at `at`, or `at` when none does.
std::size_t skip_opaque(std::string_view sql, std::size_t at) {
  char c = sql[at];
  if (c == '\'' || c == '"') {
    std::size_t i = at + 1;
    while (true) {
      if (i >= sql.size()) throw std::invalid_argument("unterminated quote in SQL statement");
      if (sql[i] == c) {
        if (i + 1 < sql.size() && sql[i + 1] == c) {
          i += 2;
          continue;
        }
        return i + 1;
      }
      ++i;
    }
  }
  if (c == '-' && at + 1 < sql.size() && sql[at + 1] == '-') {
    std::size_t end = sql.find('\n', at);
    return end == std::string_view::npos ? sql.size() : end;
  }
  if (c == '/' && at + 1 < sql.size() && sql[at + 1] == '*') {
    std::size_t end = sql.find("*/", at + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  return at;
}

// Whether the column definition that continues at `at` names a collation of its own: it runs
// to the next comma or closing bracket at its own depth.
bool defines_collation(std::string_view sql, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < sql.size();) {
    if (std::size_t end = skip_opaque(sql, i); end != i) {
      i = end;
      continue;
    }
    char c = sql[i];
    if (c == '(') ++depth;
    if (c == ')' && depth-- == 0) return false;
    if ((c == ',' && depth == 0) || c == ';') return false;
    if (word_start(c)) {
      std::size_t j = i;
      while (j < sql.size() && word_char(sql[j])) ++j;
      if (same_word(sql.substr(i, j - i), "COLLATE")) return true;
      i = j;
      continue;
    }
    ++i;
  }
  return false;
}

// SQLite's storage classes and functions by their PostgreSQL names. Only the upper-case
// spellings are keywords here, so a column that happens to be called "real" stays itself.
std::string_view renamed(std::string_view word) {
  static const std::pair<std::string_view, std::string_view> names[] = {
      {"INTEGER", "BIGINT"},
      {"REAL", "DOUBLE PRECISION"},
      {"BLOB", "BYTEA"},
      {"IFNULL", "COALESCE"},
      {"json_each", "json_array_elements_text"},
      {"instr", "strpos"},
  };
  for (const auto& [from, to] : names)
    if (word == from) return to;
  return word;
}

struct Rewrite {
  bool ddl = false;  // a migration: typed columns and a rowid per table
};

std::string rewrite(std::string_view in, Rewrite mode) {
  std::string out;
  out.reserve(in.size() + in.size() / 8);
  int placeholders = 0;
  std::string_view previous;  // the word before, when nothing but blanks came between
  // A CREATE TABLE's body: the depth of its bracket, so that its end gains the rowid column.
  int depth = 0;
  int table_body = -1;
  bool creating_table = false;
  bool own_rowid = false;  // the table names a rowid column itself
  for (std::size_t i = 0; i < in.size();) {
    if (std::size_t end = skip_opaque(in, i); end != i) {
      out.append(in.substr(i, end - i));
      i = end;
      previous = {};
      continue;
    }
    char c = in[i];
    if (c == '?') {
      std::size_t j = i + 1;
      while (j < in.size() && digit(in[j])) ++j;
      if (j > i + 1) {
        placeholders = std::max(placeholders, std::stoi(std::string(in.substr(i + 1, j - i - 1))));
        out += '$';
        out.append(in.substr(i + 1, j - i - 1));
      } else {
        out += '$' + std::to_string(++placeholders);
      }
      i = j;
      previous = {};
      continue;
    }
    if (word_start(c)) {
      std::size_t j = i;
      while (j < in.size() && word_char(in[j])) ++j;
      std::string_view word = in.substr(i, j - i);
      if (same_word(previous, "AS") && mixed_case(word)) {
        out += '"';
        out.append(word);
        out += '"';
      } else if (mode.ddl && word == "TEXT" && !same_word(previous, "AS") &&
                 !defines_collation(in, j)) {
        // SQLite orders text byte by byte; so does the C collation, whatever the cluster's.
        out += "TEXT COLLATE \"C\"";
      } else {
        out.append(renamed(word));
      }
      if (mode.ddl && same_word(previous, "CREATE") && same_word(word, "TABLE"))
        creating_table = true;
      if (depth == table_body && same_word(word, "rowid")) own_rowid = true;
      previous = word;
      i = j;
      continue;
    }
    if (c == '(') {
      ++depth;
      if (creating_table && table_body < 0) {
        table_body = depth;
        creating_table = false;
      }
    } else if (c == ')') {
      if (depth == table_body) {
        if (!own_rowid) out += ",\n  rowid BIGINT GENERATED ALWAYS AS IDENTITY\n";
        table_body = -1;
        own_rowid = false;
      }
      --depth;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) previous = {};
    out += c;
    ++i;
  }
  return out;
}

// SQLite's `CREATE TRIGGER name AFTER event ON table BEGIN ... END;` as a PL/pgSQL function and
// a row trigger that runs it.
std::string triggers(const std::string& sql) {
  static const std::regex trigger(
      R"(CREATE TRIGGER (\w+) (AFTER|BEFORE) (INSERT|DELETE|UPDATE(?: OF [\w, ]+?)?) ON (\w+)(?: FOR EACH ROW)? BEGIN\n([\s\S]*?)\nEND;)");
  std::string out;
  auto begin = std::sregex_iterator(sql.begin(), sql.end(), trigger);
  std::size_t copied = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out += sql.substr(copied, static_cast<std::size_t>(m.position(0)) - copied);
    copied = static_cast<std::size_t>(m.position(0) + m.length(0));
    std::string name = m[1];
    out += "CREATE FUNCTION " + name +
           "_run() RETURNS trigger LANGUAGE plpgsql AS $trigger$\nBEGIN\n" + m[5].str() +
           "\n  RETURN NULL;\nEND\n$trigger$;\nCREATE TRIGGER " + name + " " + m[2].str() + " " +
           m[3].str() + " ON " + m[4].str() + " FOR EACH ROW EXECUTE FUNCTION " + name + "_run();";
  }
  out += sql.substr(copied);
  return out;
}

// Expressions in the migrations that SQLite accepts and PostgreSQL words differently.
const std::vector<std::pair<std::string, std::string>>& replacements() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      // Booleans do not add up in PostgreSQL.
      {"CHECK ((project_id IS NOT NULL) + (task_id IS NOT NULL) + (privat_id IS NOT NULL)\n"
       "         + (meetingroom_id IS NOT NULL) = 1)",
       "CHECK (num_nonnulls(project_id, task_id, privat_id, meetingroom_id) = 1)"},
  };
  return list;
}

}  // namespace

std::string statement(std::string_view sqlite_sql) {
  return rewrite(sqlite_sql, {});
}

std::string migration(const Migration& m) {
  // Full-text search has no common syntax: the index's tables are made here, and its text
  // search is PostgreSQL's own.
  std::string sql =
      m.sql == search_index_migration_sql() ? postgres_search_index_migration_sql() : m.sql;
  for (const auto& [from, to] : replacements())
    if (auto at = sql.find(from); at != std::string::npos) sql.replace(at, from.size(), to);
  static const std::string autoincrement = "INTEGER PRIMARY KEY AUTOINCREMENT";
  for (auto at = sql.find(autoincrement); at != std::string::npos; at = sql.find(autoincrement))
    sql.replace(at, autoincrement.size(), "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
  return triggers(rewrite(sql, {true}));
}

const std::string& schema_prologue() {
  // ICU's level-2 strength compares letters without their case, as NOCASE does.
  static const std::string sql =
      "DO $prologue$ BEGIN\n"
      "  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'nocase' AND collnamespace "
      "= current_schema()::regnamespace) THEN\n"
      "    CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', "
      "deterministic = false);\n"
      "  END IF;\n"
      "END $prologue$;\n"
      "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT "
      "NULL, applied_at TEXT NOT NULL);\n";
  return sql;
}

}  // namespace brisklane::store::postgres
