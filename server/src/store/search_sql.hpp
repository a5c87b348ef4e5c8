// Include as "store/search_sql.hpp"; part of brisklane_store.
// Every statement of full-text search in one place: the index (an SQLite FTS5 table kept
// current by triggers on the searched tables) and the query over it. Another storage back-end
// replaces this file with its own text search.
#pragma once

#include <string>
#include <vector>

namespace brisklane::store {

// The migration that creates the index, fills it from the records already stored and adds
// the triggers that keep it current on every insert, edit and delete.
const std::string& search_index_migration_sql();

// Kinds of searchable record, as the query statements name them.
enum class SearchKind { Task, Document, File, Message };

// The whole search over the kinds given, best hits first. Its parameters, in order: the match
// expression (for the snippets), then each kind's parameters (below) in the order given, then
// the number of hits wanted. Snippets are cut only for the hits returned.
std::string search_sql(const std::vector<SearchKind>& kinds);

// One SELECT over the index for one kind, with the caller's visibility and the filters in its
// WHERE clause, so that a LIMIT applied to the union only ever counts visible hits. Its
// parameters, in order: the FTS5 match expression, the caller's team, the caller (as often as
// search_caller_parameter_count says), then the space, the space, the start date, the start
// date, the end date, the end date (each null when not filtering).
const std::string& search_select_sql(SearchKind kind);
int search_caller_parameter_count(SearchKind kind);

}  // namespace brisklane::store
