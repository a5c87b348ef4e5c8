// Include as "rooms/room_store.hpp"; part of the CMake target brisklane_rooms.
// Where rooms keep their Yjs state: per room a snapshot (the merged update of everything
// folded so far) and an append-only log of the updates that came after it. Implementations
// are safe to call from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.hpp"

namespace brisklane::rooms {

struct LoggedUpdate {
  std::int64_t seq = 0;  // increases with every append, across rooms
  std::string bytes;
};

struct StoredRoom {
  std::string snapshot;  // empty when nothing has been folded yet
  std::int64_t folded_through = 0;
  std::vector<LoggedUpdate> log;  // in append order, all after folded_through
  bool empty() const { return snapshot.empty() && log.empty(); }
};

class RoomStore {
 public:
  virtual ~RoomStore() = default;
  // Everything stored for the room, read as one consistent view. Throws on storage failure.
  virtual StoredRoom load(const std::string& room) = 0;
  // Appends one update to the room's log and returns its sequence number once it is stored.
  // Throws on storage failure (nothing is then stored).
  virtual std::int64_t append(const std::string& room, std::string_view update) = 0;
  // Replaces the snapshot by `state`, which holds every update through `through`, and
  // deletes those updates from the log, in one transaction. A fold older than the stored one
  // changes nothing, so folds that finish out of order lose nothing. Throws on failure.
  virtual void fold(const std::string& room, std::string_view state, std::int64_t through) = 0;
};

// The store over the service's SQL database (the tables of the collaboration rooms
// migration). It takes a connection of its own and serialises its calls on it.
std::unique_ptr<RoomStore> make_sql_room_store(std::unique_ptr<store::Database> connection);

}  // namespace brisklane::rooms
