#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::app {

// Binds every area's fields, subscriptions and records into the schema, from the one table in
// areas.cpp. Throws std::logic_error when a field points at a record type no area provides.
void bind_areas(gql::Schema& schema, domain::SubscriptionRegistry& subscriptions);

}  // namespace brisklane::app
