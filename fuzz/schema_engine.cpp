/*
 * Builds the engine lazily on first call from the service's compiled-in schema text and shares it
 * across all later calls.
 */
#include "schema_engine.hpp"

namespace brisklane::app {
extern const char* const kSchemaText;
}

namespace brisklane::fuzz {

gql::Engine& schema_engine() {
  static gql::Engine instance(gql::Schema::parse(brisklane::app::kSchemaText));
  return instance;
}

}  // namespace brisklane::fuzz
