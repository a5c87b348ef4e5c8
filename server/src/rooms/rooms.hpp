// Include as "rooms/rooms.hpp"; part of the CMake target brisklane_rooms.
// Every loaded collaboration room: loads a room from its store when its first member joins,
// folds its log into the snapshot in small batches and once edits settle (off the rooms'
// thread), tells the owner of a document's content when it settled, and unloads a room
// once its last member has gone and its last fold is stored. Runs on one thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rooms/room.hpp"
#include "rooms/room_access.hpp"
#include "rooms/room_store.hpp"

namespace brisklane::rooms {

// How the rooms reach other threads and time.
struct RoomsRuntime {
  // Runs a job on another thread; false when it cannot take it (it then runs here).
  std::function<bool(std::function<void()>)> background;
  // Runs fn on the rooms' thread.
  std::function<void(std::function<void()>)> post;
  // Runs fn on the rooms' thread after the delay.
  std::function<void(std::chrono::milliseconds, std::function<void()>)> post_after;
};

struct RoomHooks {
  // The first state of a persistent room that has nothing stored (e.g. a task's description
  // written before the task existed); nullopt for none.
  std::function<std::optional<std::string>(const RoomGrant&)> seed;
  // Called on a background thread with the whole state of a document room whose edits
  // settled;
  // returns work for the rooms' thread (e.g. writing a document's content), or nothing.
  std::function<std::function<void()>(const RoomGrant&, const std::string& state)> settled;
};

struct RoomSettings {
  std::chrono::milliseconds settle_delay{2000};
  std::size_t fold_updates = 256;
  std::size_t fold_bytes = 256 * 1024;
};

class Rooms {
 public:
  Rooms(RoomStore& store, RoomsRuntime runtime, RoomHooks hooks, RoomSettings settings = {});
  ~Rooms();
  Rooms(const Rooms&) = delete;
  Rooms& operator=(const Rooms&) = delete;

  // Joins the peer to its room, loading the room when needed. On a storage failure the peer
  // is closed instead.
  void join(Peer& peer, const RoomGrant& grant);
  // Handles one message of a joined peer; a bad message closes the peer and removes it.
  void receive(Peer& peer, std::string_view message);
  // Removes the peer from its room (its connection has closed).
  void leave(Peer& peer);

  // Rooms held in memory, including those whose last fold is still being stored.
  std::size_t loaded() const { return rooms_.size(); }

 private:
  struct Loaded;
  void after_update(Loaded& loaded);
  void arm_settle(const std::string& key);
  void on_settle_timer(const std::string& key);
  void start_fold(Loaded& loaded, bool settled);
  void on_folded(const std::string& key, std::string merged, std::int64_t through);
  void unload_if_idle(const std::string& key);

  RoomStore& store_;
  RoomsRuntime runtime_;
  RoomHooks hooks_;
  RoomSettings settings_;
  std::map<std::string, std::unique_ptr<Loaded>> rooms_;
  std::map<const Peer*, std::string> peer_rooms_;
  // Work posted back from other threads checks this before touching the rooms.
  std::shared_ptr<Rooms*> alive_;
};

}  // namespace brisklane::rooms
