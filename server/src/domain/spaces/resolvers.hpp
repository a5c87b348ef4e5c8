#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::spaces {

// Binds the space mutations (create, edit, leave, reorder) and the viewer's own space order.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::spaces
