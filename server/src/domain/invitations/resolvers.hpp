#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::invitations {

// Binds inviting to the team by e-mail, joining a space by its invite link, and the public
// preview of a space shown on that link's page.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::invitations
