/*
 * Assembles the collaboration rooms: a separate database connection for the room store, a
 * one-thread worker pool allowing 4096 queued jobs, and a RoomsRuntime whose background, post and
 * post_after forward to that pool and to the HTTP server. Hooks seed a task room from the task's
 * stored Yjs state. When a room settles, they turn its state into document blocks and return a
 * write to run on the server's thread.
 */
#include "app/collaboration_runtime.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include "rooms/document_content.hpp"

namespace brisklane::app {

namespace {

// A task's description written before the task existed arrives with it as a Yjs update.
std::optional<std::string> task_description_seed(store::Database& db,
                                                 const rooms::RoomGrant& grant) {
  // Only task rooms are seeded. A missing row or an empty or absent blob gives no seed.
  if (grant.kind != rooms::RoomKind::Task) return std::nullopt;
  auto row = db.query_one("SELECT yjs_state FROM tasks WHERE id = ?", {grant.record_id});
  if (!row) return std::nullopt;
  const auto* blob = std::get_if<store::Blob>(row->find("yjs_state"));
  if (!blob || blob->empty()) return std::nullopt;
  return std::string(blob->begin(), blob->end());
}

}  // namespace

std::unique_ptr<CollaborationRuntime> start_collaboration(
    const config::Options& options, domain::Services& services, http::Server& server,
    std::function<void(std::function<void()>)> defer) {
  auto c = std::make_unique<CollaborationRuntime>();
  // A connection of their own: folds write from the worker thread.
  c->store = rooms::make_sql_room_store(
      store::open_database(options.database, options.database_password,
                           (std::filesystem::path(options.data_dir) / "brisklane.db").string()));
  c->workers = std::make_unique<WorkerPool>(1, 4096);

  rooms::RoomsRuntime runtime;
  // Returns whether the pool accepted the job; the job ignores the pool's stop flag.
  runtime.background = [&pool = *c->workers](std::function<void()> job) {
    return pool.submit([job = std::move(job)](const std::atomic<bool>&) { job(); });
  };
  runtime.post = [&server](std::function<void()> fn) { server.post(std::move(fn)); };
  runtime.post_after = [&server](std::chrono::milliseconds delay, std::function<void()> fn) {
    server.post_after(delay, std::move(fn));
  };

  store::Database& db = services.db;
  pubsub::Hub& hub = services.hub;
  rooms::RoomHooks hooks;
  // Both hooks capture the service's db and hub by reference, so the services must outlive the
  // rooms.
  hooks.seed = [&db](const rooms::RoomGrant& grant) { return task_description_seed(db, grant); };
  hooks.settled = [&db, &hub](const rooms::RoomGrant& grant,
                              const std::string& state) -> std::function<void()> {
    auto blocks = rooms::document_blocks_json(state);
    // A state that yields no blocks returns an empty function, so no write is scheduled.
    if (!blocks) return {};
    // Written on the server's thread, which owns the service's connection.
    return [&db, &hub, id = grant.record_id, blocks = std::move(*blocks)] {
      rooms::write_document_description(db, hub, id, blocks);
    };
  };
  c->rooms = std::make_unique<rooms::Rooms>(*c->store, std::move(runtime), std::move(hooks));
  // The limit is converted from megabytes to bytes, with the cast made before multiplying: 16
  // gives 16777216.
  c->services.reset(new rooms::CollaborationServices{
      db, services.sessions, services.sockets, hub, *c->rooms, std::move(defer),
      static_cast<std::size_t>(options.collab_message_limit_mb) * 1024 * 1024});
  return c;
}

}  // namespace brisklane::app
