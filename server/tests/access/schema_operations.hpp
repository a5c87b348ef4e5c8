// The root operations of the service's schema, read through introspection, and a request for
// each that fills its identifier arguments from a table of records.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace brisklane::testing {

using json = nlohmann::ordered_json;

struct SchemaArgument {
  std::string name;
  json type;  // introspection type reference (kind, name, ofType)
};

struct SchemaOperation {
  std::string kind;  // "query", "mutation" or "subscription"
  std::string field;
  std::vector<SchemaArgument> arguments;
  json type;  // the field's type reference
  bool takes_identifier = false;
};

// The introspection answer of `__schema` with every type's fields, arguments and input fields.
const char* schema_introspection_query();

// Root fields of every operation type, in schema order.
std::vector<SchemaOperation> read_operations(const json& schema);

// The record an identifier argument names ("" when the table does not know the argument).
using IdentifierFor = std::function<std::string(const SchemaOperation&, const SchemaArgument&)>;

struct OperationRequest {
  std::string document;
  json variables = json::object();
  std::string missing_argument;  // an identifier argument the table had no record for
};

// A document calling the operation with its required arguments and the one optional
// identifier argument named (none when empty): identifiers come from `identifier_for`, plain
// values are harmless ones, and every plain field of the answer is selected (objects within it
// by their id).
OperationRequest build_request(const json& schema, const SchemaOperation& op,
                               const IdentifierFor& identifier_for,
                               const std::string& optional_identifier = "");

// The names of the operation's optional identifier arguments.
std::vector<std::string> optional_identifiers(const SchemaOperation& op);

}  // namespace brisklane::testing
