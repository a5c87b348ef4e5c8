#pragma once

#include <string>

#include "domain/resolver_kit.hpp"
#include "storage/file_storage.hpp"
#include "storage/object_key.hpp"
#include "store/database.hpp"

namespace brisklane::domain::files {

// The service's file storage; not_configured when the service was started without one.
storage::FileStorage& storage_of(const gql::ResolveInfo& info);

// Who may store and read objects under a storage path. The path's first segment is a team the
// user belongs to; where the path's layout names a space, chat or task (for example
// "<team>/<space>/files/<code>" or "<team>/docs/<space>/<room>/<code>"), that record, when it
// exists, must be one the user may see.
bool may_store_at(store::Database& db, const std::string& user_id, const storage::ObjectKey& key);

// As may_store_at, and also when a file record the user may see points at the object (a file
// moved to another space keeps its stored path).
bool may_read_object(store::Database& db, const std::string& user_id,
                     const storage::ObjectKey& key);

}  // namespace brisklane::domain::files
