#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::files {

// Binds the signed upload and download addresses and the picture suggestions.
void bind_storage_resolvers(Binder& area);

}  // namespace brisklane::domain::files
