#pragma once

#include "graphql/engine.hpp"

namespace brisklane::fuzz {

// The GraphQL engine over the service's own schema, built once per process.
gql::Engine& schema_engine();

}  // namespace brisklane::fuzz
