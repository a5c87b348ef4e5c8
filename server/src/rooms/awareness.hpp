// Include as "rooms/awareness.hpp"; part of the CMake target brisklane_rooms.
// Presence in a room: the awareness states its clients publish (name, colour, cursor), with
// the rules y-protocols applies, and the connection each state came from so that a closed
// connection's states can be withdrawn for the others.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brisklane::rooms {

// One client's state: JSON text, "null" when the client has gone.
struct AwarenessEntry {
  std::uint64_t client = 0;
  std::uint64_t clock = 0;
  std::string state;
};

// Throws collab::DecodeError when the update is malformed or a state is not JSON (peers would
// fail on it).
std::vector<AwarenessEntry> decode_awareness_update(std::string_view bytes);
std::string encode_awareness_update(const std::vector<AwarenessEntry>& entries);

class AwarenessTable {
 public:
  using Owner = const void*;

  // Takes the entries that are newer than what is known (y-protocols' rule: a higher clock,
  // or the same clock withdrawing a state) and returns them; their clients now belong to
  // `owner`.
  std::vector<AwarenessEntry> apply(Owner owner, const std::vector<AwarenessEntry>& entries);
  // Withdraws every state that `owner` still holds: the returned entries carry a null state
  // and the next clock, ready to tell the others.
  std::vector<AwarenessEntry> withdraw(Owner owner);
  // Every present (non-null) state.
  std::vector<AwarenessEntry> present() const;

 private:
  struct Known {
    std::uint64_t clock = 0;
    std::string state;  // "null" when withdrawn
    Owner owner = nullptr;
  };
  std::map<std::uint64_t, Known> clients_;
};

}  // namespace brisklane::rooms
