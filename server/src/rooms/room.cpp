/*
 * Holds a room's state as a merged base plus a tail of logged updates, and merges them lazily
 * whenever `state()` is called. An incoming update is stored first (or numbered in memory), then
 * added to the tail and relayed to the other members. Folding is split in two: `take_fold` hands
 * out copies of the base and tail, and `folded` later installs the merged result and drops the
 * tail entries it covers.
 */
#include "rooms/room.hpp"

#include <algorithm>
#include <exception>

#include "collab/lib0.hpp"
#include "collab/updates.hpp"
#include "config/log.hpp"
#include "rooms/protocol.hpp"

namespace brisklane::rooms {

namespace {

// Kept small: a step 1 merges these on the connection's thread.
constexpr std::size_t kMaxTailInMemory = 512;

}  // namespace

const std::string& empty_update() {
  static const std::string bytes("\0\0", 2);
  return bytes;
}

void check_update(std::string_view update) {
  collab::validate_update(update);
}

Room::Room(std::string key, StoredRoom stored, RoomStore* store)
    : key_(std::move(key)), store_(store) {
  base_ = stored.snapshot.empty() ? empty_update() : std::move(stored.snapshot);
  base_through_ = stored.folded_through;
  tail_ = std::move(stored.log);
  // Updates loaded from the log count as unfolded, so a long log left by an earlier run can
  // trigger a fold as soon as the room is joined.
  for (const auto& u : tail_) {
    ++unfolded_updates_;
    unfolded_bytes_ += u.bytes.size();
  }
}

void Room::join(Peer& peer) {
  members_.push_back(&peer);
  // The tail is merged first, so the state vector computed next covers every update; it stays
  // cached until the base or tail changes.
  state();
  if (!state_vector_) state_vector_ = collab::state_vector_from_update(base_);
  peer.send(encode_sync_step1(*state_vector_));
  auto present = awareness_.present();
  if (!present.empty()) peer.send(encode_awareness(encode_awareness_update(present)));
}

std::optional<CloseReason> Room::receive(Peer& peer, std::string_view bytes) {
  try {
    Message message = decode_message(bytes);
    switch (message.kind) {
      case MessageKind::SyncStep1: {
        // Exactly one step 2: a client counts itself synced on the first it receives.
        std::string missing = collab::diff_update(state(), message.payload);
        peer.send(encode_sync_step2(missing));
        break;
      }
      case MessageKind::SyncStep2:
      case MessageKind::SyncUpdate:
        // The update is validated before it is stored, so a malformed one throws `DecodeError` and
        // is neither stored nor relayed.
        check_update(message.payload);
        store_and_relay(peer, message.payload);
        break;
      case MessageKind::Awareness: {
        auto applied = awareness_.apply(&peer, decode_awareness_update(message.payload));
        // Everyone hears it, the sender too: a lone client whose socket stays silent for
        // long closes it.
        if (!applied.empty())
          broadcast(encode_awareness(encode_awareness_update(applied)), nullptr);
        break;
      }
      case MessageKind::QueryAwareness:
        peer.send(encode_awareness(encode_awareness_update(awareness_.present())));
        break;
      case MessageKind::Auth:
      case MessageKind::Unknown:
        break;
    }
  } catch (const collab::DecodeError& e) {
    // Any decode failure closes with 4400, whether it is in the framing, the update or the
    // awareness payload. Any other exception, such as a failed append, closes with 1011.
    return CloseReason{kCloseMalformed, std::string("Malformed message: ") + e.what()};
  } catch (const std::exception& e) {
    log::error("collaboration room could not store an update: " + std::string(e.what()));
    return CloseReason{kCloseStorageFailed, "The change could not be stored"};
  }
  return std::nullopt;
}

void Room::store_and_relay(Peer& from, std::string_view update) {
  // An empty update is dropped without storing or relaying, so the unfolded count stays the same
  // and Rooms sees no edit.
  if (update == empty_update()) return;
  // Stored before anyone else sees it: what a peer has received survives a restart.
  std::int64_t seq = store_ ? store_->append(key_, update) : next_memory_seq_++;
  tail_.push_back({seq, std::string(update)});
  ++unfolded_updates_;
  unfolded_bytes_ += update.size();
  state_vector_.reset();
  broadcast(encode_sync_update(update), &from);
  // A room in memory only is never folded elsewhere; keep its tail short here.
  if (!store_ && tail_.size() >= kMaxTailInMemory) state();
}

void Room::leave(Peer& peer) {
  auto it = std::find(members_.begin(), members_.end(), &peer);
  if (it == members_.end()) return;
  members_.erase(it);
  auto withdrawn = awareness_.withdraw(&peer);
  if (!withdrawn.empty() && !members_.empty())
    broadcast(encode_awareness(encode_awareness_update(withdrawn)), nullptr);
}

const std::string& Room::state() {
  if (tail_.empty()) return base_;
  std::vector<std::string_view> parts;
  parts.reserve(tail_.size() + 1);
  parts.push_back(base_);
  for (const auto& u : tail_) parts.push_back(u.bytes);
  base_ = collab::merge_updates(parts);
  // The tail is in sequence order, so its last seq marks how far the new base reaches.
  base_through_ = tail_.back().seq;
  tail_.clear();
  state_vector_.reset();
  return base_;
}

FoldWork Room::take_fold() {
  // `through` is the last seq in the tail, or `base_through_` when nothing is pending. For
  // example, a base through 40 with a tail of 41..43 gives 43. The tail stays in place until
  // `folded`, so `state()` keeps working meanwhile.
  FoldWork work{base_, tail_, tail_.empty() ? base_through_ : tail_.back().seq};
  unfolded_updates_ = 0;
  unfolded_bytes_ = 0;
  return work;
}

void Room::folded(std::string merged, std::int64_t through) {
  // For example, a fold through 43 that arrives after `state()` has already merged through 45 is
  // ignored.
  if (through <= base_through_) return;  // merged here meanwhile
  // Updates appended after the fold was taken (seq > `through`) stay in the tail, on top of the
  // new base.
  auto after = std::find_if(tail_.begin(), tail_.end(),
                            [through](const LoggedUpdate& u) { return u.seq > through; });
  tail_.erase(tail_.begin(), after);
  base_ = std::move(merged);
  base_through_ = through;
  state_vector_.reset();
}

void Room::broadcast(const std::string& message, const Peer* except) {
  for (Peer* member : members_)
    if (member != except) member->send(message);
}

}  // namespace brisklane::rooms
