#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain {

namespace field {

// How one member of a record is read from its row. NULL and a missing column read alike. The
// kinds sit in a namespace of their own so that tables can name them briefly (field::Text).
enum Kind : std::uint8_t {
  Constant,       // the field's `source` text itself, such as the record's __typename
  Text,           // "" when NULL
  TextOrNull,     // null when NULL
  Integer,        // 0 when NULL
  IntegerOrNull,  // null when NULL
  Real,           // 0.0 when NULL
  RealOrNull,     // null when NULL
  Boolean,        // a 0/1 column; false when NULL
  Flag,           // a 0/1 column; null when NULL
  StoredJson,     // JSON kept as text; the fallback when NULL, empty or not JSON
  StoredObject,   // as StoredJson, and the fallback too when the JSON is not an object
  Supplied,       // null, for the builder's caller to fill in (members only some viewers see)
};

}  // namespace field

// What a stored JSON member reads as when its column holds nothing usable.
enum class JsonFallback : std::uint8_t { Null, EmptyObject };

// One member of a record: its name in the answer, the column it comes from and how it is read.
// Members starting with "_" carry the ids that reference resolvers follow; the client cannot
// select them.
struct RecordField {
  std::string_view name;
  std::string_view source;  // the column, or the text of a Constant
  field::Kind kind;
  JsonFallback fallback = JsonFallback::Null;
};

// A record type as data: its members in answer order. Tables are constant arrays, so a record
// type costs nothing per answer beyond the members it builds.
using RecordTable = std::span<const RecordField>;

// The record a row holds, its members in table order. Never throws for odd column values: a
// number where text is expected reads as the store spells it, unreadable JSON as the fallback.
nlohmann::ordered_json record_from_row(RecordTable table, const store::Row& row);
// The records of a statement's rows, in row order, as a JSON array.
nlohmann::ordered_json records_from_rows(RecordTable table, const std::vector<store::Row>& rows);

// Each member name once: a repeated name would put the key twice into the answer.
consteval bool has_unique_names(RecordTable table) {
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      if (table[i].name == table[j].name) return false;
  return true;
}

// Where a member sits in its table, for builders that fill Supplied members in place.
consteval std::size_t index_of(RecordTable table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return i;
  throw "no such member";  // not a constant expression: the table lacks the member
}

}  // namespace brisklane::domain
