#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brisklane::pubsub {

// Who a live socket acts for: the session whose token opened it, and that session's user.
struct SocketOwner {
  std::string session_id;
  std::string user_id;
};

// Every live socket that acts for a session, whatever its kind (GraphQL, collaboration
// rooms), so that ending a session, or taking a user out of a team, reaches all of them at
// once. Each socket registers how it closes itself: the registry only picks the targets.
// Runs on the server's thread only.
class LiveSockets {
 public:
  using Close = std::function<void()>;

  // Returns the handle for remove(); call it when the socket is gone.
  std::uint64_t add(SocketOwner owner, Close close);
  void remove(std::uint64_t handle);

  // Asks every socket of these sessions to close; returns how many were asked.
  std::size_t close_sessions(const std::vector<std::string>& session_ids);
  // Asks every socket of that user, in any session, to close; returns how many were asked.
  std::size_t close_user(const std::string& user_id);

  std::size_t size() const { return sockets_.size(); }

 private:
  struct Entry {
    SocketOwner owner;
    Close close;
  };
  std::size_t close_where(const std::function<bool(const SocketOwner&)>& matches);

  std::map<std::uint64_t, Entry> sockets_;
  std::uint64_t next_handle_ = 1;
};

}  // namespace brisklane::pubsub
