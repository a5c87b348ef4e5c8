#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::accounts {

// Binds the session, account, team and space-list fields, and their subscriptions.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::accounts
