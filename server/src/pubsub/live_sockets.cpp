#include "pubsub/live_sockets.hpp"

#include <algorithm>

namespace brisklane::pubsub {

std::uint64_t LiveSockets::add(SocketOwner owner, Close close) {
  std::uint64_t handle = next_handle_++;
  sockets_.emplace(handle, Entry{std::move(owner), std::move(close)});
  return handle;
}

void LiveSockets::remove(std::uint64_t handle) {
  sockets_.erase(handle);
}

std::size_t LiveSockets::close_sessions(const std::vector<std::string>& session_ids) {
  if (session_ids.empty()) return 0;
  return close_where([&](const SocketOwner& owner) {
    return std::find(session_ids.begin(), session_ids.end(), owner.session_id) != session_ids.end();
  });
}

std::size_t LiveSockets::close_user(const std::string& user_id) {
  if (user_id.empty()) return 0;
  return close_where([&](const SocketOwner& owner) { return owner.user_id == user_id; });
}

std::size_t LiveSockets::close_where(const std::function<bool(const SocketOwner&)>& matches) {
  // A socket closing may remove itself (or others) at once, so pick the targets first, and
  // drop them here: a socket is asked to close only once.
  std::vector<Close> targets;
  for (auto it = sockets_.begin(); it != sockets_.end();) {
    if (matches(it->second.owner)) {
      targets.push_back(std::move(it->second.close));
      it = sockets_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& close : targets) close();
  return targets.size();
}

}  // namespace brisklane::pubsub
