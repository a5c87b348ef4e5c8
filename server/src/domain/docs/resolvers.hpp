#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::docs {

// Binds documents; provides Wall records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::docs
