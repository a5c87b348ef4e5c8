#pragma once

#include <cstdint>

#include "storage/object_store.hpp"
#include "store/database.hpp"

namespace brisklane::domain::files {

// Stored objects that nothing refers to any more: uploads whose file record was never made (a
// tab closed between the upload and its record), the files of a space or chat deleted with
// their records, and the pictures of documents and tasks that were deleted. Objects younger
// than the grace period are left alone, since their record may still be on its way.
struct SweepSettings {
  std::int64_t now = 0;                 // seconds since the epoch
  std::int64_t grace_seconds = 86'400;  // an object this young is never an orphan
};

// Removes the orphaned objects; how many were removed.
std::size_t sweep_orphaned_objects(store::Database& db, storage::ObjectStore& objects,
                                   const SweepSettings& settings);

}  // namespace brisklane::domain::files
