// Include as "rooms/room_access.hpp"; part of the CMake target brisklane_rooms.
// Who may join which collaboration room. A room is named by the record it edits: a document,
// a task (its description) or a chat message; "temp" is the scratch room of an editor whose
// record does not exist yet, kept apart per user.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/database.hpp"

namespace brisklane::rooms {

enum class RoomKind { Document, Task, Message, Temp };

struct RoomGrant {
  RoomKind kind = RoomKind::Temp;
  std::string record_id;  // empty for a temp room
  std::string key;        // the room's name in memory and storage, e.g. "doc:<id>"
  std::string space_id;   // the space whose members may join; empty when there is none
  // Scratch rooms live in memory only: their content reaches a record through the client.
  bool persistent() const { return kind != RoomKind::Temp; }
};

// The room `room` as `user_id` may use it, or nullopt when the user may not. Unknown and
// foreign rooms are refused alike, so a refusal tells nothing about what exists.
std::optional<RoomGrant> grant_room(store::Database& db, const std::string& user_id,
                                    std::string_view room);

}  // namespace brisklane::rooms
