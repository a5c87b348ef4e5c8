#include "domain/record_table.hpp"

#include <variant>

#include "domain/record_columns.hpp"

namespace brisklane::domain {

using json = nlohmann::ordered_json;

namespace {

json fallback_of(JsonFallback fallback) {
  return fallback == JsonFallback::EmptyObject ? json::object() : json(nullptr);
}

// Reads the common case (the column holds the expected type) straight from the value found
// once; anything else goes to the shared readers so that odd values convert exactly as the
// rest of the service converts them.
json member_value(const RecordField& member, const store::Row& row) {
  using namespace field;
  if (member.kind == Supplied) return nullptr;
  const store::Value* value = member.kind == Constant ? nullptr : row.find(member.source);
  const bool null = !value || std::holds_alternative<std::nullptr_t>(*value);
  switch (member.kind) {
    case Constant:
      return json(member.source);
    case Text:
    case TextOrNull:
      if (const auto* text = std::get_if<std::string>(value)) return json(*text);
      if (null) return member.kind == Text ? json("") : json(nullptr);
      return json(store::text(row, member.source));
    case Integer:
    case IntegerOrNull:
      if (const auto* integer = std::get_if<std::int64_t>(value)) return json(*integer);
      if (null && member.kind == IntegerOrNull) return json(nullptr);
      return json(store::integer(row, member.source));
    case Real:
    case RealOrNull:
      if (const auto* real = std::get_if<double>(value)) return json(*real);
      if (null && member.kind == RealOrNull) return json(nullptr);
      return json(store::real(row, member.source));
    case Boolean:
    case Flag:
      if (null && member.kind == Flag) return json(nullptr);
      return json(store::boolean(row, member.source));
    case StoredJson:
      return stored_json_or(row, member.source, fallback_of(member.fallback));
    case StoredObject: {
      json stored = stored_json_or(row, member.source, nullptr);
      return stored.is_object() ? stored : fallback_of(member.fallback);
    }
    case Supplied:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

json record_from_row(RecordTable table, const store::Row& row) {
  json record = json::object();
  // Members are appended in place, with no lookup per key: each table's has_unique_names check
  // vouches for it.
  auto& members = record.get_ref<json::object_t&>();
  members.reserve(table.size());
  for (const RecordField& member : table)
    members.emplace_back(member.name, member_value(member, row));
  return record;
}

json records_from_rows(RecordTable table, const std::vector<store::Row>& rows) {
  json list = json::array();
  auto& records = list.get_ref<json::array_t&>();
  records.reserve(rows.size());
  for (const store::Row& row : rows) records.push_back(record_from_row(table, row));
  return list;
}

}  // namespace brisklane::domain
