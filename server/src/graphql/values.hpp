// Input coercion: variables given as JSON, literals written in documents, and the
// arguments of a field or directive.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "graphql/ast.hpp"
#include "graphql/schema_data.hpp"

namespace gql::detail {

// Coerces a JSON input value to the type. On failure returns nullopt and sets
// `error` to a reason such as: Int cannot represent non-integer value: "a".
// `where` names the failing position for nested values ("input.tags[1]").
std::optional<json> coerce_input(const SchemaData& schema, const TypeRef& type, const json& value,
                                 std::string& error, std::string& where);

// Coerces the operation's variable values (defaults applied). Returns the errors.
std::vector<Error> coerce_variables(const SchemaData& schema, const Operation& op,
                                    const json& provided, json& coerced);

// Why a literal could not be coerced, for callers that word their own message.
enum class LiteralFault {
  None,
  OutOfRange,  // the right kind of literal, but the scalar cannot hold its value
};

// Coerces a literal from a document. `variables` null means a constant context
// (variables not allowed). An absent variable yields nullopt with empty error. `fault`, when
// given, is set on the failures callers tell apart; it is left alone otherwise.
std::optional<json> coerce_literal(const SchemaData& schema, const TypeRef& type, const Value& v,
                                   const json* variables, std::string& error,
                                   LiteralFault* fault = nullptr);

// Coerces the arguments of a field or directive; on failure returns false and sets
// the error message (naming the argument).
bool coerce_arguments(const SchemaData& schema, const std::vector<InputValueDef>& defs,
                      const std::vector<Argument>& args, const json& variables, json& out,
                      std::string& error, Location& error_loc);

// Converts a literal to JSON without a type (custom scalars, messages).
json literal_to_json(const Value& v, const json* variables);
std::string print_literal(const Value& v);

}  // namespace gql::detail
