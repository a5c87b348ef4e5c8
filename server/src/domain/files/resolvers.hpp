#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::files {

// Binds files and folders; provides File and Folder records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::files
