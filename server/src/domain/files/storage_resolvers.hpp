#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"
#include "storage/file_storage.hpp"

namespace brisklane::domain::files {

// Binds the signed upload and download addresses and the picture suggestions. The storage
// outlives the schema.
void bind_storage_resolvers(gql::Schema& schema, storage::FileStorage& storage);

}  // namespace brisklane::domain::files
