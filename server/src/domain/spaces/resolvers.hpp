#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::spaces {

// Binds the space fields: the caller's spaces, creating, editing, leaving and ordering them, their
// members and unread counts, and space events; provides Project records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::spaces
