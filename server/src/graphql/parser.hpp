// Recursive-descent parsers for executable documents and type-system SDL.
#pragma once

#include <cstddef>
#include <string_view>

#include "graphql/ast.hpp"
#include "graphql/lexer.hpp"

namespace gql::detail {

// Throws SyntaxError; max_tokens == 0 means no limit.
Document parse_document(std::string_view source, std::size_t max_tokens = 0);
SchemaDocument parse_schema_document(std::string_view source);

}  // namespace gql::detail
