// Include as "graphql/request_body.hpp"; part of the CMake target brisklane_graphql.
// Reads the JSON body of a GraphQL request sent over HTTP ({"query", "operationName"?,
// "variables"?}). A body that is not such an object is refused with a message that says what
// is wrong; nothing here throws.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "graphql/engine.hpp"

namespace gql {

struct BodyError {
  std::string message;
};

std::variant<Request, BodyError> read_request_body(std::string_view body);

}  // namespace gql
