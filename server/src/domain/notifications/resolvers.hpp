#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::notifications {

// Binds the caller's notifications.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::notifications
