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

// Why a signed download address is handed out; checked again at every download.
// - MemberFile: a member downloads a file record (it must still exist at that object);
// - SharedFile: a visitor opens a publicly shared file (it must also still be shared);
// - SharedDocument: a visitor sees a picture of a publicly shared document (it must still be
//   shared and still show the picture);
// - Member: a member reads an object without a record (they must still be allowed to).
enum class Basis { MemberFile, SharedFile, SharedDocument, Member };
std::string download_basis(Basis basis, const std::string& id);
bool download_basis_holds(store::Database& db, const std::string& basis,
                          const storage::ObjectKey& key);

// Whether a visitor may see the object because the shared document `wall_id` shows it (a
// document's pictures live under "<team>/docs/<space>/<document>/...").
bool shown_by_shared_document(store::Database& db, const std::string& wall_id,
                              const storage::ObjectKey& key);

}  // namespace brisklane::domain::files
