#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::states {

// Binds the board's columns; provides StateType records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::states
