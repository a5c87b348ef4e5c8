// Include as "store/postgres_dialect.hpp"; part of brisklane_store.
// Where PostgreSQL's SQL differs from SQLite's, in one place: statements and migrations are
// written once, for SQLite, and turned into PostgreSQL text here.
#pragma once

#include <string>
#include <string_view>

#include "store/database.hpp"

namespace brisklane::store::postgres {

// One statement for PostgreSQL: "?" and "?NNN" placeholders become "$n" (never inside string
// literals, quoted names or comments), mixed-case aliases are quoted so that the result
// columns keep the names the code reads, and SQLite's functions become their PostgreSQL
// equivalents. Throws std::invalid_argument on an unterminated literal or quoted name.
std::string statement(std::string_view sqlite_sql);

// The statements that make a migration for PostgreSQL: SQLite's storage classes become
// PostgreSQL types (64-bit integers, double precision, bytea, byte-wise ordered text), every
// table gets the insertion-ordered rowid that SQLite gives each table, and the few migrations
// written in SQLite-only syntax (triggers, full-text search) come in their own PostgreSQL form.
std::string migration(const Migration& m);

// What a fresh schema needs before the first migration: the case-insensitive collation that
// SQLite calls NOCASE.
const std::string& schema_prologue();

}  // namespace brisklane::store::postgres
