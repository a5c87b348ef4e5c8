#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/context.hpp"
#include "pubsub/hub.hpp"

namespace brisklane::domain {

// Which events a new subscription listens to.
struct SubscriptionSource {
  std::string topic;
  std::function<bool(const pubsub::Event&)> matches;  // empty: every event of the topic
};

// Checks that the caller may open the subscription (throwing gql::FieldError if not) and
// says what to listen to. Keyed by the Subscription root field.
using SubscriptionOpener =
    std::function<SubscriptionSource(RequestContext&, const nlohmann::ordered_json& args)>;
using SubscriptionRegistry = std::map<std::string, SubscriptionOpener, std::less<>>;

// Who may receive an event: members of its space, or of its team when it has no space.
bool may_receive(store::Database& db, const std::string& user_id, const pubsub::Event& event);

}  // namespace brisklane::domain
