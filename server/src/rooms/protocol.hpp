// Include as "rooms/protocol.hpp"; part of the CMake target brisklane_rooms.
// The messages of the Yjs WebSocket protocol that collaboration rooms speak: sync (step 1,
// step 2, update), awareness, auth and query awareness. Plain bytes in and out, no socket.
#pragma once

#include <string>
#include <string_view>

namespace brisklane::rooms {

enum class MessageKind {
  SyncStep1,
  SyncStep2,
  SyncUpdate,
  Awareness,
  Auth,
  QueryAwareness,
  Unknown
};

// One decoded message; `payload` points into the bytes it was read from: a state vector
// (step 1), an update (step 2, update) or an awareness update.
struct Message {
  MessageKind kind = MessageKind::Unknown;
  std::string_view payload;
};

// Throws collab::DecodeError when the bytes are not a well-formed message. A kind this
// protocol does not know is read as Unknown, so that newer peers are not cut off.
Message decode_message(std::string_view bytes);

std::string encode_sync_step1(std::string_view state_vector);
std::string encode_sync_step2(std::string_view update);
std::string encode_sync_update(std::string_view update);
std::string encode_awareness(std::string_view awareness_update);
std::string encode_query_awareness();
// The auth message that refuses access; peers log the reason.
std::string encode_permission_denied(std::string_view reason);

}  // namespace brisklane::rooms
