#include "pubsub/hub.hpp"

#include <unordered_map>
#include <vector>

namespace brisklane::pubsub {

Delivery::Delivery(Event event) : shared_(std::make_shared<Shared>(Shared{std::move(event), {}})) {}

const std::string& Delivery::answer(const std::string& key,
                                    const std::function<std::string()>& make) const {
  auto found = shared_->answers.find(key);
  if (found != shared_->answers.end()) return found->second;
  return shared_->answers.emplace(key, make()).first->second;
}

std::uint64_t Hub::subscribe(Subscriber subscriber) {
  std::uint64_t id = next_id_++;
  subscribers_.emplace(id, std::move(subscriber));
  return id;
}

void Hub::unsubscribe(std::uint64_t id) {
  subscribers_.erase(id);
}

std::size_t Hub::publish(const Event& event) {
  // Delivery may subscribe or unsubscribe (a closing socket), so pick the targets first.
  std::vector<std::uint64_t> targets;
  // A user's right to the event is the same on each of their sockets: asked once per user.
  std::unordered_map<std::string, bool> allowed;
  for (const auto& [id, s] : subscribers_) {
    if (s.topic != event.topic) continue;
    if (s.matches && !s.matches(event)) continue;
    auto [verdict, first] = allowed.try_emplace(s.user_id, false);
    if (first) verdict->second = audience_(s.user_id, event);
    if (!verdict->second) continue;
    targets.push_back(id);
  }
  std::size_t reached = 0;
  if (targets.empty()) return reached;
  Delivery delivery(event);
  for (auto id : targets) {
    auto it = subscribers_.find(id);
    if (it == subscribers_.end()) continue;
    auto deliver = it->second.deliver;
    deliver(delivery);
    ++reached;
  }
  return reached;
}

}  // namespace brisklane::pubsub
