/*
 * Schedules periodic removal of stored objects that nothing references: the first pass runs ten
 * minutes after scheduling, then each pass re-posts itself six hours later on the server's thread.
 */
#include "app/storage_sweep.hpp"

#include <chrono>
#include <exception>
#include <string>

#include "config/log.hpp"
#include "domain/files/orphan_sweep.hpp"

namespace brisklane::app {

namespace {

// Not at start, which should stay quick, and rarely: orphans cost only disk space.
constexpr std::chrono::minutes kFirstSweep{10};
constexpr std::chrono::hours kBetweenSweeps{6};

void sweep_and_reschedule(http::Server& server, store::Database& db,
                          storage::ObjectStore& objects) {
  // A failing sweep is only logged, so the reschedule below still runs and one bad pass does not
  // end all later sweeps.
  try {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // Passes the current Unix time in seconds together with 86 400 seconds, one day.
    std::size_t removed = domain::files::sweep_orphaned_objects(db, objects, {now, 86'400});
    if (removed > 0) log::info("removed " + std::to_string(removed) + " orphaned stored objects");
  } catch (const std::exception& e) {
    log::warn(std::string("the sweep of orphaned stored objects failed: ") + e.what());
  }
  server.post_after(kBetweenSweeps,
                    [&server, &db, &objects] { sweep_and_reschedule(server, db, objects); });
}

}  // namespace

void schedule_storage_sweep(http::Server& server, store::Database& db,
                            storage::ObjectStore& objects) {
  server.post_after(kFirstSweep,
                    [&server, &db, &objects] { sweep_and_reschedule(server, db, objects); });
}

}  // namespace brisklane::app
