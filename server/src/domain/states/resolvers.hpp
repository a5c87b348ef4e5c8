#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::states {

// Binds the column list and the column mutations.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::states
