#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::search {

// Binds the search across the caller's tasks, documents, files and messages.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::search
