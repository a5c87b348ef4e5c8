#pragma once

#include "http/server.hpp"
#include "storage/object_store.hpp"
#include "store/database.hpp"

namespace brisklane::app {

// Sweeps orphaned stored objects on the server's thread a while after start and then every
// few hours, for as long as the server runs.
void schedule_storage_sweep(http::Server& server, store::Database& db,
                            storage::ObjectStore& objects);

}  // namespace brisklane::app
