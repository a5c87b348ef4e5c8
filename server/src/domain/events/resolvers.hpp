#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::events {

// Binds calendar events; provides Event records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::events
