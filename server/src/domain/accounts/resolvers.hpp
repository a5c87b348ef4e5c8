#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::accounts {

// Binds sign-up, sign-in, sessions and the account fields, and provides User records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::accounts
