#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::tasks {

// Binds the task list, task, tag list, task mutations, Task relations and subTask.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::tasks
