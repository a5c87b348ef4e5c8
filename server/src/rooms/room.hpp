// Include as "rooms/room.hpp"; part of the CMake target brisklane_rooms.
// One collaboration room without sockets: its Yjs state (a merged base and the updates after
// it), its members and their presence, and the protocol rules between them. Runs on one
// thread; the slow merges it hands out (folds) run elsewhere on copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rooms/awareness.hpp"
#include "rooms/room_store.hpp"

namespace brisklane::rooms {

// A member connection as a room sees it.
class Peer {
 public:
  virtual ~Peer() = default;
  // Queues one binary message.
  virtual void send(std::string message) = 0;
  virtual void close(int code, std::string reason) = 0;
};

// Why a member's connection must close.
struct CloseReason {
  int code = 0;
  std::string reason;
};

// Close codes of the rooms: in 4400-4499 a client does not reconnect.
inline constexpr int kCloseMalformed = 4400;
inline constexpr int kCloseUnauthorized = 4401;
inline constexpr int kCloseForbidden = 4403;
inline constexpr int kCloseStorageFailed = 1011;

// Throws collab::DecodeError unless `update` decodes fully as a Yjs update.
void check_update(std::string_view update);
// The update that holds nothing (no structs, an empty delete set).
const std::string& empty_update();

// A copy of what a fold merges: the base and the updates after it.
struct FoldWork {
  std::string base;
  std::vector<LoggedUpdate> updates;
  std::int64_t through = 0;  // sequence number of the last update
};

class Room {
 public:
  // `store` null: the room lives in memory only.
  Room(std::string key, StoredRoom stored, RoomStore* store);

  const std::string& key() const { return key_; }
  bool empty() const { return members_.empty(); }
  std::size_t size() const { return members_.size(); }

  // Adds a member and sends it the room's sync step 1 and the present awareness states.
  void join(Peer& peer);
  // Handles one message of a member. Returns why the member must be closed (bad message,
  // storage failure); the room is unchanged by such a message.
  std::optional<CloseReason> receive(Peer& peer, std::string_view message);
  // Removes a member and withdraws its awareness states for the others.
  void leave(Peer& peer);

  // The whole state as one update (merges what came since the last merge).
  const std::string& state();

  // Updates stored since the last fold was taken.
  std::size_t unfolded_updates() const { return unfolded_updates_; }
  std::size_t unfolded_bytes() const { return unfolded_bytes_; }
  // Takes the work of the next fold; the counts above start again.
  FoldWork take_fold();
  // A fold's result: `merged` holds every update through `through`.
  void folded(std::string merged, std::int64_t through);

 private:
  void store_and_relay(Peer& from, std::string_view update);
  void broadcast(const std::string& message, const Peer* except);

  std::string key_;
  RoomStore* store_;
  std::vector<Peer*> members_;
  AwarenessTable awareness_;
  std::string base_;
  std::int64_t base_through_ = 0;
  std::vector<LoggedUpdate> tail_;  // after base_through_, in order
  std::int64_t next_memory_seq_ = 1;
  std::optional<std::string> state_vector_;  // of base_ when tail_ is empty
  std::size_t unfolded_updates_ = 0;
  std::size_t unfolded_bytes_ = 0;
};

}  // namespace brisklane::rooms
