#pragma once

#include <memory>

#include "app/worker_pool.hpp"
#include "config/options.hpp"
#include "domain/context.hpp"
#include "http/server.hpp"
#include "rooms/collaboration_socket.hpp"
#include "rooms/room_store.hpp"
#include "rooms/rooms.hpp"

namespace brisklane::app {

// The collaboration rooms of the service: their storage connection, the worker that folds
// their logs, the rooms and the socket's services. Destroy it before the server: its
// worker posts to the server.
struct CollaborationRuntime {
  std::unique_ptr<rooms::RoomStore> store;
  std::unique_ptr<WorkerPool> workers;
  std::unique_ptr<rooms::Rooms> rooms;
  std::unique_ptr<rooms::CollaborationServices> services;
};

// Opens the rooms' storage connection and wires the rooms to the server's thread. Throws
// when the database cannot be opened.
std::unique_ptr<CollaborationRuntime> start_collaboration(
    const config::Options& options, domain::Services& services, http::Server& server,
    std::function<void(std::function<void()>)> defer);

}  // namespace brisklane::app
