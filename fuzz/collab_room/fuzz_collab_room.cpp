// WebSocket messages as a collaboration room receives them from two members: each message is
// two length bytes (big-endian) then its bytes; the low bit of the first length byte says
// which member sent it. A bad message closes its sender and leaves the room unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rooms/room.hpp"

namespace {

using namespace brisklane::rooms;

struct QuietPeer : Peer {
  void send(std::string) override {}
  void close(int, std::string) override { closed = true; }
  bool closed = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Room room("doc-fuzz", StoredRoom{}, nullptr);
  QuietPeer members[2];
  for (auto& m : members) room.join(m);
  std::size_t at = 0;
  while (at + 2 <= size) {
    std::size_t length = (std::size_t{data[at]} << 8 | data[at + 1]) >> 1;
    QuietPeer& sender = members[data[at] & 1];
    at += 2;
    length = std::min(length, size - at);
    std::string_view message(reinterpret_cast<const char*>(data + at), length);
    at += length;
    if (sender.closed) continue;
    if (room.receive(sender, message)) {
      room.leave(sender);
      sender.closed = true;
    }
  }
  room.state();
  for (auto& m : members)
    if (!m.closed) room.leave(m);
  return 0;
}
