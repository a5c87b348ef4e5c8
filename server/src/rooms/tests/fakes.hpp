// Test doubles for the rooms: peers that record what they are sent, a store in memory, a
// runtime whose other threads and timers run when the test says, and a few real Yjs updates.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rooms/protocol.hpp"
#include "rooms/room.hpp"
#include "rooms/rooms.hpp"

namespace brisklane::rooms::fakes {

std::string from_hex(std::string_view hex);

// Client 1 writes "abc" into the text "t", client 2 writes "xyz" there concurrently, and
// client 1 then deletes its "b".
inline const std::string kFirst = from_hex("01010100040101740361626300");
inline const std::string kSecond = from_hex("01010200040101740378797a00");
inline const std::string kDeleteB = from_hex("000101010101");

struct FakePeer : Peer {
  std::vector<Message> received() const;
  void send(std::string message) override { sent.push_back(std::move(message)); }
  void close(int code, std::string reason) override { closed = CloseReason{code, reason}; }

  std::vector<std::string> sent;
  std::optional<CloseReason> closed;
};

struct MemoryStore : RoomStore {
  StoredRoom load(const std::string& room) override;
  std::int64_t append(const std::string& room, std::string_view update) override;
  void fold(const std::string& room, std::string_view state, std::int64_t through) override;

  std::map<std::string, StoredRoom> rooms;
  std::int64_t next_seq = 1;
  bool failing = false;
  std::function<void()> before_append;  // sees the world just before an update is stored
};

// Background jobs, posts and timers wait in queues until run() moves the clock on.
struct ManualRuntime {
  RoomsRuntime runtime();
  // Runs background jobs and posts until none is left.
  void settle();
  // Runs the timers due within `by` from now (after settle()), then settles again.
  void advance(std::chrono::milliseconds by);

  std::deque<std::function<void()>> background;
  std::deque<std::function<void()>> posted;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
};

}  // namespace brisklane::rooms::fakes
