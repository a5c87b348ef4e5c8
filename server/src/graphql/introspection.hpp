// Schema introspection: the __Schema, __Type, ... types every schema serves, their resolvers
// over the schema's own definitions, and the query root's __schema and __type meta-fields.
#pragma once

#include <string>

#include "graphql/ast.hpp"
#include "graphql/schema_data.hpp"

namespace gql::detail {

// The introspection types as SDL, parsed once; the schema builder adds them to every schema.
const SchemaDocument& introspection_document();

std::string builtin_scalar_description(BuiltinScalar scalar);

// Binds the introspection types' resolvers and the meta-fields. Call once the schema is built;
// the resolvers read `schema` for as long as it lives.
void bind_introspection(SchemaData& schema);

// A coerced input value as GraphQL literal text of its type, e.g. {limit: 5} or [ADMIN]:
// what __InputValue.defaultValue says.
std::string print_value(const SchemaData& schema, const json& value, const TypeRef& type);

}  // namespace gql::detail
