#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain {

// Column readers for the records resolvers return: SQL NULL becomes JSON null. Whole records are
// described as tables (domain/record_table.hpp); these serve members a table does not express.
nlohmann::ordered_json text_or_null(const store::Row& row, std::string_view column);
nlohmann::ordered_json integer_or_null(const store::Row& row, std::string_view column);
nlohmann::ordered_json real_or_null(const store::Row& row, std::string_view column);
// A 0/1 integer column as a boolean.
nlohmann::ordered_json flag(const store::Row& row, std::string_view column);
// A JSON document stored as text; `fallback` when the column is NULL, empty or not JSON.
nlohmann::ordered_json stored_json_or(const store::Row& row, std::string_view column,
                                      nlohmann::ordered_json fallback);

}  // namespace brisklane::domain
