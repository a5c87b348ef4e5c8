// Include as "store/search_sql.hpp"; part of brisklane_store.
// Every statement of full-text search in one place, for both back-ends: the index (an SQLite
// FTS5 table, or a PostgreSQL table of weighted text-search vectors, kept current by triggers
// on the searched tables) and the query over it.
#pragma once

#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::store {

// The migration that creates the index, fills it from the records already stored and adds
// the triggers that keep it current on every insert, edit and delete.
const std::string& search_index_migration_sql();
// The same index in PostgreSQL, in the SQLite syntax the PostgreSQL dialect translates (its
// triggers); it takes the place of the migration above there.
const std::string& postgres_search_index_migration_sql();

// Kinds of searchable record, as the query statements name them.
enum class SearchKind { Task, Document, File, Message };

// The whole search over the kinds given, best hits first. Its parameters, in order: the match
// expression (for the snippets), then each kind's parameters (below) in the order given, then
// the number of hits wanted. Snippets are cut only for the hits returned.
std::string search_sql(const std::vector<SearchKind>& kinds, Dialect dialect = Dialect::Sqlite);

// One SELECT over the index for one kind, with the caller's visibility and the filters in its
// WHERE clause, so that a LIMIT applied to the union only ever counts visible hits. Its
// parameters, in order: the FTS5 match expression, the caller's team, the caller (as often as
// search_caller_parameter_count says), then the space, the space, the start date, the start
// date, the end date, the end date (each null when not filtering).
const std::string& search_select_sql(SearchKind kind, Dialect dialect = Dialect::Sqlite);
int search_caller_parameter_count(SearchKind kind);

}  // namespace brisklane::store
