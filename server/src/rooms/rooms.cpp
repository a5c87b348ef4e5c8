/*
 * Keeps the loaded rooms by key, routes each peer's messages to its room, and schedules folds that
 * merge a room's log into a stored snapshot. Folds run through `runtime_.background`, or inline
 * when it refuses, and report back through `runtime_.post` to `on_folded`. Queued callbacks hold
 * `alive_`, which the destructor clears. A room unloads once it has no members and no fold in
 * flight.
 */
#include "rooms/rooms.hpp"

#include <exception>
#include <vector>

#include "collab/lib0.hpp"
#include "collab/updates.hpp"
#include "config/log.hpp"

namespace brisklane::rooms {

using Clock = std::chrono::steady_clock;

// The per-room record: the grant and the room, plus flags that keep at most one fold in flight per
// room and collect further requests into `fold_again`.
struct Rooms::Loaded {
  Loaded(RoomGrant g, StoredRoom stored, RoomStore* store)
      : grant(std::move(g)), room(grant.key, std::move(stored), store) {}

  RoomGrant grant;
  Room room;
  bool folding = false;
  bool fold_again = false;    // another fold is wanted once this one is stored
  bool settle_again = false;  // ... and it is a settled one
  bool changed = false;       // edited since the content was last handed on
  bool settle_armed = false;
  Clock::time_point last_update;
};

Rooms::Rooms(RoomStore& store, RoomsRuntime runtime, RoomHooks hooks, RoomSettings settings)
    : store_(store),
      runtime_(std::move(runtime)),
      hooks_(std::move(hooks)),
      settings_(settings),
      alive_(std::make_shared<Rooms*>(this)) {}

Rooms::~Rooms() {
  *alive_ = nullptr;
}

void Rooms::join(Peer& peer, const RoomGrant& grant) {
  auto it = rooms_.find(grant.key);
  if (it == rooms_.end()) {
    StoredRoom stored;
    if (grant.persistent()) {
      try {
        stored = store_.load(grant.key);
      } catch (const std::exception& e) {
        log::error("collaboration room could not be loaded: " + std::string(e.what()));
        peer.close(kCloseStorageFailed, "The room could not be opened");
        return;
      }
      // Updates in the log may build on the seed, so it stays the base until a fold has
      // written a snapshot that holds it.
      if (stored.snapshot.empty() && hooks_.seed) {
        if (auto seed = hooks_.seed(grant)) {
          try {
            // An undecodable seed is logged and dropped, so the room starts from the empty update.
            check_update(*seed);
            stored.snapshot = std::move(*seed);
          } catch (const collab::DecodeError& e) {
            log::warn("ignoring the undecodable first state of a room: " + std::string(e.what()));
          }
        }
      }
    }
    auto loaded =
        std::make_unique<Loaded>(grant, std::move(stored), grant.persistent() ? &store_ : nullptr);
    it = rooms_.emplace(grant.key, std::move(loaded)).first;
  }
  Loaded& loaded = *it->second;
  try {
    loaded.room.join(peer);
  } catch (const std::exception& e) {
    log::error("collaboration room could not be opened: " + std::string(e.what()));
    // Undoes the member entry that `Room::join` added before failing. If the room is now
    // memberless, it is unloaded.
    loaded.room.leave(peer);
    peer.close(kCloseStorageFailed, "The room could not be opened");
    unload_if_idle(grant.key);
    return;
  }
  peer_rooms_[&peer] = grant.key;
  // A log left long by an earlier run is folded now.
  if (grant.persistent() && (loaded.room.unfolded_updates() >= settings_.fold_updates ||
                             loaded.room.unfolded_bytes() >= settings_.fold_bytes))
    start_fold(loaded, false);
}

void Rooms::receive(Peer& peer, std::string_view message) {
  auto pr = peer_rooms_.find(&peer);
  if (pr == peer_rooms_.end()) return;
  Loaded& loaded = *rooms_.at(pr->second);
  // A change in the unfolded count is how a stored update is detected; awareness messages and sync
  // step 1 leave the count alone.
  const std::size_t before = loaded.room.unfolded_updates();
  if (auto close = loaded.room.receive(peer, message)) {
    // The peer leaves before it is closed, so any second `leave` for it finds no entry and
    // returns.
    leave(peer);
    peer.close(close->code, std::move(close->reason));
    return;
  }
  if (loaded.room.unfolded_updates() != before) after_update(loaded);
}

void Rooms::leave(Peer& peer) {
  auto pr = peer_rooms_.find(&peer);
  if (pr == peer_rooms_.end()) return;
  // The key is copied because erasing `pr` would invalidate the string it refers to.
  const std::string key = pr->second;
  peer_rooms_.erase(pr);
  Loaded& loaded = *rooms_.at(key);
  loaded.room.leave(peer);
  if (!loaded.room.empty()) return;
  // When the last member leaves, a settled fold runs so the final content is stored and handed on;
  // `unload_if_idle` keeps the room while that fold is in flight.
  if (loaded.grant.persistent()) start_fold(loaded, true);
  unload_if_idle(key);
}

void Rooms::after_update(Loaded& loaded) {
  if (!loaded.grant.persistent()) return;
  loaded.changed = true;
  loaded.last_update = Clock::now();
  if (loaded.room.unfolded_updates() >= settings_.fold_updates ||
      loaded.room.unfolded_bytes() >= settings_.fold_bytes)
    start_fold(loaded, false);
  arm_settle(loaded.grant.key);
}

void Rooms::arm_settle(const std::string& key) {
  Loaded& loaded = *rooms_.at(key);
  if (loaded.settle_armed) return;
  loaded.settle_armed = true;
  // The wait counts from the last edit. For example, a 2000 ms `settle_delay` with the last edit
  // 500 ms ago waits 1500 ms; the wait is never less than 1 ms.
  auto wait = settings_.settle_delay - std::chrono::duration_cast<std::chrono::milliseconds>(
                                           Clock::now() - loaded.last_update);
  if (wait < std::chrono::milliseconds(1)) wait = std::chrono::milliseconds(1);
  // The timer captures `alive_` rather than `this`, so a timer that fires after the Rooms is
  // destroyed does nothing.
  runtime_.post_after(wait, [alive = alive_, key] {
    if (*alive) (*alive)->on_settle_timer(key);
  });
}

void Rooms::on_settle_timer(const std::string& key) {
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  Loaded& loaded = *it->second;
  loaded.settle_armed = false;
  // One timer per room: edits since it was armed push the settling further out.
  if (Clock::now() - loaded.last_update < settings_.settle_delay) return arm_settle(key);
  start_fold(loaded, true);
}

void Rooms::start_fold(Loaded& loaded, bool settled) {
  if (loaded.folding) {
    loaded.fold_again = true;
    loaded.settle_again = loaded.settle_again || settled;
    return;
  }
  // With nothing to store, a fold still runs when a settled document has changes to hand on. With
  // neither, it returns at once and `folding` stays false.
  const bool store_it = loaded.room.unfolded_updates() > 0;
  const bool hand_on =
      settled && loaded.changed && hooks_.settled && loaded.grant.kind == RoomKind::Document;
  if (!store_it && !hand_on) return;
  // `changed` is cleared before the job runs, so edits made during the fold mark the room changed
  // again for the next settle.
  if (settled) loaded.changed = false;
  loaded.folding = true;

  auto work = std::make_shared<FoldWork>(loaded.room.take_fold());
  auto job = [store = &store_, alive = alive_, post = runtime_.post, on_settled = hooks_.settled,
              grant = loaded.grant, work, store_it, hand_on] {
    std::string merged;
    std::function<void()> follow;
    try {
      if (work->updates.empty()) {
        merged = work->base;
      } else {
        std::vector<std::string_view> parts{work->base};
        for (const auto& u : work->updates) parts.push_back(u.bytes);
        merged = collab::merge_updates(parts);
      }
      // The hook receives the merged state and may return work. That work runs in the posted
      // callback, right after `on_folded`.
      if (store_it) store->fold(grant.key, merged, work->through);
      if (hand_on) follow = on_settled(grant, merged);
    } catch (const std::exception& e) {
      // The log still holds every update: a later fold, or the next load, folds them.
      log::error("collaboration room could not be folded: " + std::string(e.what()));
      post([alive, key = grant.key] {
        // A `through` of 0 tells `on_folded` the fold failed: `folding` is cleared, the tail
        // stays, and any fold requested meanwhile starts.
        if (*alive) (*alive)->on_folded(key, {}, 0);
      });
      return;
    }
    post([alive, key = grant.key, merged = std::move(merged), through = work->through,
          follow = std::move(follow)]() mutable {
      if (!*alive) return;
      (*alive)->on_folded(key, std::move(merged), through);
      if (follow) follow();
    });
  };
  // If `background` refuses the job, it runs here on the calling thread and still reports back
  // through `post`.
  if (!runtime_.background(job)) job();
}

void Rooms::on_folded(const std::string& key, std::string merged, std::int64_t through) {
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  Loaded& loaded = *it->second;
  loaded.folding = false;
  if (through > 0) loaded.room.folded(std::move(merged), through);
  if (loaded.fold_again) {
    const bool settled = loaded.settle_again;
    loaded.fold_again = false;
    loaded.settle_again = false;
    // A fold requested while this one was running starts now. It is a settled fold if any of those
    // requests was settled.
    start_fold(loaded, settled);
  }
  unload_if_idle(key);
}

void Rooms::unload_if_idle(const std::string& key) {
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return;
  const Loaded& loaded = *it->second;
  if (!loaded.room.empty() || loaded.folding) return;
  // A persistent room whose fold failed keeps its updates in the log: dropping it from
  // memory loses nothing.
  rooms_.erase(it);
}

}  // namespace brisklane::rooms
