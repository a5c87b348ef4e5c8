#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace brisklane::pubsub {

// One published change. The scope says who may see it: members of the space when
// `project_id` is set, otherwise members of the team; `user_id` narrows it to that one
// member, for changes that are theirs alone.
struct Event {
  std::string topic;  // the subscription root field, e.g. "subProject"
  std::string team_id;
  std::string project_id;
  nlohmann::ordered_json payload;  // the record as the subscription's root field value
  std::string user_id = {};
};

// Decides whether a user may receive an event; consulted for every subscriber and event.
using Audience = std::function<bool(const std::string& user_id, const Event& event)>;

// One published event on its way to its subscribers. Copies share the event and the answers
// already written for it, so a subscriber that finishes its work later keeps the event alive
// without copying it, and subscribers that would write the same answer write it once. Like
// the hub, used on the server's thread only.
class Delivery {
 public:
  explicit Delivery(Event event);

  const Event& event() const { return shared_->event; }
  // The answer kept under `key` for this event, made by `make` for the first subscriber that
  // asks. The key must name everything the answer depends on (reader, selection, variables).
  const std::string& answer(const std::string& key, const std::function<std::string()>& make) const;

 private:
  struct Shared {
    Event event;
    std::unordered_map<std::string, std::string> answers;
  };
  std::shared_ptr<Shared> shared_;
};

struct Subscriber {
  std::string user_id;
  std::string topic;
  // Narrower match by the subscription's own arguments (e.g. one team); empty: all.
  std::function<bool(const Event&)> matches;
  std::function<void(const Delivery&)> deliver;
};

// In-process fan-out. Runs on the server's thread only; a shared back-end (PostgreSQL
// LISTEN/NOTIFY or Redis) can feed publish() from other nodes.
class Hub {
 public:
  explicit Hub(Audience audience) : audience_(std::move(audience)) {}

  std::uint64_t subscribe(Subscriber subscriber);
  void unsubscribe(std::uint64_t id);
  // Returns the number of subscribers it reached.
  std::size_t publish(const Event& event);
  std::size_t size() const { return subscribers_.size(); }

 private:
  Audience audience_;
  std::map<std::uint64_t, Subscriber> subscribers_;
  std::uint64_t next_id_ = 1;
};

}  // namespace brisklane::pubsub
