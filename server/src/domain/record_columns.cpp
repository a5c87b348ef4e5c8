/*
 * Converts single columns of a store row into JSON values. SQL NULL becomes JSON null, or a
 * caller-given fallback for columns that hold a JSON document as text. Each reader tests for NULL
 * before reading the typed value.
 */
#include "domain/record_columns.hpp"

#include <utility>

#include "input/json_text.hpp"

namespace brisklane::domain {

using json = nlohmann::ordered_json;

json text_or_null(const store::Row& row, std::string_view column) {
  auto value = store::optional_text(row, column);
  return value ? json(std::move(*value)) : json(nullptr);
}

json integer_or_null(const store::Row& row, std::string_view column) {
  return store::is_null(row, column) ? json(nullptr) : json(store::integer(row, column));
}

json real_or_null(const store::Row& row, std::string_view column) {
  return store::is_null(row, column) ? json(nullptr) : json(store::real(row, column));
}

json flag(const store::Row& row, std::string_view column) {
  return store::is_null(row, column) ? json(nullptr) : json(store::boolean(row, column));
}

json stored_json_or(const store::Row& row, std::string_view column, json fallback) {
  auto text = store::optional_text(row, column);
  // An empty string is treated like NULL because it could never parse as JSON.
  if (!text || text->empty()) return fallback;
  // Stored values came from users or peers once; the bound keeps their walks shallow.
  auto parsed = input::parse_json<json>(*text);
  // A parse failure yields the fallback instead of an error, so one bad stored value does not fail
  // the whole answer.
  return parsed.ok() ? std::move(parsed.value) : fallback;
}

}  // namespace brisklane::domain
