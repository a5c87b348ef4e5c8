#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"
#include "storage/file_storage.hpp"

namespace brisklane::domain::files {

// Binds the single-record reads and the writes of files and folders (getFile, setFile,
// ediFile, delFile, getFolder, setFolder, ediFolder, delFolder) and their subscriptions
// (subFile, subFolder). The storage outlives the schema.
void bind_write_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions,
                          storage::FileStorage& storage);

}  // namespace brisklane::domain::files
