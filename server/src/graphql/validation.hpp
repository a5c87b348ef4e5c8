// Validation of an executable document against a schema. Also links every field
// selection to its definition (Selection::def), which execution relies on.
#pragma once

#include <cstddef>
#include <vector>

#include "graphql/ast.hpp"
#include "graphql/schema_data.hpp"

namespace gql::detail {

struct ValidationLimits {
  std::size_t max_depth = 0;  // 0: unlimited
  bool introspection = true;  // false: __schema and __type are refused
};

std::vector<Error> validate(const SchemaData& schema, Document& doc,
                            const ValidationLimits& limits = {});

}  // namespace gql::detail
