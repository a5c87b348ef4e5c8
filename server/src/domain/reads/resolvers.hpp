#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::reads {

// Binds the lists the client reads at start-up: chats and messages, notifications,
// documents, files and folders, calendar events, meeting rooms and calls, AI conversations.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::reads
