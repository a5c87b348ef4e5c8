// Include as "rooms/collaboration_socket.hpp"; part of the CMake target brisklane_rooms.
// The collaboration WebSocket, /collaboration/<room>?token=<access token>: signs the socket in
// with the session's access token, admits it to the room its user may use, and keeps it
// there only while the session lasts and the user stays a member of the room's space.
#pragma once

#include <cstddef>
#include <functional>

#include "auth/sessions.hpp"
#include "http/server.hpp"
#include "pubsub/hub.hpp"
#include "pubsub/live_sockets.hpp"
#include "rooms/rooms.hpp"
#include "store/database.hpp"

namespace brisklane::rooms {

struct CollaborationServices {
  store::Database& db;
  auth::Sessions& sessions;
  pubsub::LiveSockets& sockets;
  pubsub::Hub& hub;
  Rooms& rooms;
  // Runs work on the server's thread after the current request (a request that changes who
  // belongs to a space has finished its writes by then).
  std::function<void(std::function<void()>)> defer;
  std::size_t message_limit = 8 * 1024 * 1024;
};

// The upgrade of a request for /collaboration/<room>. The socket is always accepted, so that
// a refusal reaches the client as the protocol's permission-denied message followed by a
// close code in 4400-4499, after which clients stop reconnecting.
http::WsAcceptance accept_collaboration(CollaborationServices& services,
                                        const http::Request& request);

}  // namespace brisklane::rooms
