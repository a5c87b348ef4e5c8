/*
 * Registers, at start-up, the resolvers that serve the client's start-up lists. It calls each
 * area's binder in turn and passes every one the same schema and subscription registry, unchanged.
 */
#include "domain/reads/resolvers.hpp"

#include "domain/ai/resolvers.hpp"
#include "domain/chats/resolvers.hpp"
#include "domain/docs/resolvers.hpp"
#include "domain/events/resolvers.hpp"
#include "domain/files/resolvers.hpp"
#include "domain/meetings/resolvers.hpp"
#include "domain/notifications/resolvers.hpp"

namespace brisklane::domain::reads {

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions) {
  chats::bind_resolvers(schema, subscriptions);
  meetings::bind_resolvers(schema, subscriptions);
  files::bind_resolvers(schema, subscriptions);
  docs::bind_resolvers(schema, subscriptions);
  events::bind_resolvers(schema, subscriptions);
  notifications::bind_resolvers(schema, subscriptions);
  ai::bind_resolvers(schema, subscriptions);
}

}  // namespace brisklane::domain::reads
