/*
 * Reads the root fields of an introspected schema into SchemaOperation records and turns each into
 * a GraphQL request document with its variables. read_operations walks the query, mutation and
 * subscription root types, and build_request fills identifier arguments through the caller's
 * callback and other required arguments through plain_value. It then appends a selection built
 * from the field's return type. The helpers read introspection type references by following their
 * ofType chains, so `schema` must be the `__schema` object answered to schema_introspection_query.
 */
#include "schema_operations.hpp"

#include <map>

namespace brisklane::testing {
namespace {

// Linear scan of the schema's types; returns nullptr when no type has that name.
const json* find_type(const json& schema, const std::string& name) {
  for (const auto& t : schema["types"])
    if (t["name"] == name) return &t;
  return nullptr;
}

// Strips NON_NULL and LIST wrappers by recursing until ofType is null, so a reference spelled
// [ID!]! yields the ID reference.
const json& named(const json& ref) {
  return ref["ofType"].is_null() ? ref : named(ref["ofType"]);
}

// Looks through at most one NON_NULL wrapper at a time: [ID!]! and [ID] are lists, ID! is not.
bool is_list(const json& ref) {
  if (ref["kind"] == "LIST") return true;
  return ref["kind"] == "NON_NULL" && is_list(ref["ofType"]);
}

// Rebuilds the declared type for a variable: NON_NULL over LIST over NON_NULL over ID gives
// "[ID!]!".
std::string type_text(const json& ref) {
  if (ref["kind"] == "NON_NULL") return type_text(ref["ofType"]) + "!";
  if (ref["kind"] == "LIST") return "[" + type_text(ref["ofType"]) + "]";
  return ref["name"].get<std::string>();
}

// Plain values the service accepts for required arguments that are not identifiers; a
// resolver that refuses them for their content never gets to the check under test.
const std::map<std::string, json, std::less<>> kPlainValues = {
    {"state", "accepted"},
    {"chunk", "AAAA"},
    {"prUrl", "https://github.com/brisklane/probe/pull/1"},
    {"emoji", "+1"},
    {"feature", "tasks"},
    {"type", "files"},
    {"location", "uploads/probe.txt"},
    {"code", "00000000-0000-4000-8000-000000000000"},
};

// The table is consulted only when the base type is String, so a table name on an Int argument
// still gets 1. Enums take their first declared value. Any other scalar becomes "probe", and a
// list reference gets a one-element array of the value.
json plain_value(const json& schema, const std::string& name, const json& ref) {
  const json& base = named(ref);
  const std::string type = base["name"];
  json value;
  if (auto it = kPlainValues.find(name); it != kPlainValues.end() && type == "String")
    value = it->second;
  else if (type == "Int")
    value = 1;
  else if (type == "Float")
    value = 1.0;
  else if (type == "Boolean")
    value = true;
  else if (type == "DateTime")
    value = "2026-01-10T10:00:00.000Z";
  else if (type == "JSON")
    value = json::object();
  else if (base["kind"] == "ENUM")
    value = (*find_type(schema, type))["enumValues"][0]["name"];
  else if (base["kind"] == "INPUT_OBJECT") {
    // Only non-null input fields are filled, each keyed by its own field name, so the table also
    // applies to nested fields.
    value = json::object();
    for (const auto& f : (*find_type(schema, type))["inputFields"])
      if (f["type"]["kind"] == "NON_NULL")
        value[f["name"].get<std::string>()] =
            plain_value(schema, f["name"].get<std::string>(), f["type"]);
  } else
    value = "probe";
  return is_list(ref) ? json::array({value}) : value;
}

// A field taking any required argument cannot be selected without arguments, so selection skips
// it.
bool required_arguments(const json& field) {
  for (const auto& a : field["args"])
    if (a["type"]["kind"] == "NON_NULL") return true;
  return false;
}

// Every leaf field without required arguments; objects within by their id when they have one.
std::string selection(const json& schema, const json& ref) {
  // A type name missing from the schema is treated like a scalar or enum and gets no
  // sub-selection.
  const json* type = find_type(schema, named(ref)["name"]);
  if (!type || (*type)["kind"] == "SCALAR" || (*type)["kind"] == "ENUM") return "";
  // Other composite kinds, such as unions or interfaces, get only __typename.
  if ((*type)["kind"] != "OBJECT") return " { __typename }";
  std::string out = " { __typename";
  for (const auto& f : (*type)["fields"]) {
    if (required_arguments(f)) continue;
    // Nesting stops at one level: object-typed fields become { id } when the inner type has an id
    // field, otherwise { __typename }.
    const json* inner = find_type(schema, named(f["type"])["name"]);
    const std::string name = f["name"];
    if (!inner || (*inner)["kind"] == "SCALAR" || (*inner)["kind"] == "ENUM") {
      out += " " + name;
    } else if ((*inner)["kind"] == "OBJECT") {
      bool has_id = false;
      for (const auto& g : (*inner)["fields"]) has_id = has_id || g["name"] == "id";
      out += " " + name + (has_id ? " { id }" : " { __typename }");
    } else {
      out += " " + name + " { __typename }";
    }
  }
  return out + " }";
}

}  // namespace

// The Ref fragment nests ofType four levels deep, which is as far as named, is_list and type_text
// can see.
const char* schema_introspection_query() {
  return R"(query Operations { __schema {
    queryType { name } mutationType { name } subscriptionType { name }
    types { name kind
      fields { name args { name type { ...Ref } } type { ...Ref } }
      inputFields { name type { ...Ref } }
      enumValues { name } } } }
  fragment Ref on __Type { kind name ofType { kind name ofType { kind name ofType {
    kind name ofType { kind name } } } } })";
}

std::vector<SchemaOperation> read_operations(const json& schema) {
  std::vector<SchemaOperation> out;
  const std::pair<const char*, const char*> roots[] = {
      {"query", "queryType"}, {"mutation", "mutationType"}, {"subscription", "subscriptionType"}};
  for (const auto& [kind, key] : roots) {
    // A root type the schema lacks, such as no subscription type, is null and skipped.
    if (schema[key].is_null()) continue;
    for (const auto& f : (*find_type(schema, schema[key]["name"]))["fields"]) {
      SchemaOperation op;
      op.kind = kind;
      op.field = f["name"];
      op.type = f["type"];
      for (const auto& a : f["args"]) {
        op.arguments.push_back({a["name"], a["type"]});
        // Set when any argument's base type is ID, required or not.
        op.takes_identifier = op.takes_identifier || named(a["type"])["name"] == "ID";
      }
      out.push_back(std::move(op));
    }
  }
  return out;
}

std::vector<std::string> optional_identifiers(const SchemaOperation& op) {
  std::vector<std::string> out;
  for (const auto& a : op.arguments)
    if (a.type["kind"] != "NON_NULL" && named(a.type)["name"] == "ID") out.push_back(a.name);
  return out;
}

// For field f with one required ID argument id answered "x", this yields `query Probe($id: ID!) {
// f(id: $id)` plus the selection and ` }`, with variables {"id": "x"}. Optional non-ID arguments
// are always left out.
OperationRequest build_request(const json& schema, const SchemaOperation& op,
                               const IdentifierFor& identifier_for,
                               const std::string& optional_identifier) {
  OperationRequest request;
  std::string parameters, arguments;
  for (const auto& a : op.arguments) {
    const bool required = a.type["kind"] == "NON_NULL";
    json value;
    if (named(a.type)["name"] == "ID") {
      if (!required && a.name != optional_identifier) continue;
      std::string id = identifier_for(op, a);
      // The argument is dropped from the document; missing_argument keeps the last such name, so
      // the caller must check it before sending.
      if (id.empty()) {
        request.missing_argument = a.name;
        continue;
      }
      value = is_list(a.type) ? json::array({id}) : json(id);
    } else if (required) {
      value = plain_value(schema, a.name, a.type);
    } else {
      continue;
    }
    request.variables[a.name] = value;
    parameters += (parameters.empty() ? "" : ", ") + ("$" + a.name + ": " + type_text(a.type));
    arguments += (arguments.empty() ? "" : ", ") + (a.name + ": $" + a.name);
  }
  request.document = op.kind + " Probe" + (parameters.empty() ? "" : "(" + parameters + ")") +
                     " { " + op.field + (arguments.empty() ? "" : "(" + arguments + ")") +
                     selection(schema, op.type) + " }";
  return request;
}

}  // namespace brisklane::testing
