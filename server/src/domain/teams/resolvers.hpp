#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::teams {

// Binds the team mutations: editing, switching, leaving, removing members, workspace set-up.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::teams
