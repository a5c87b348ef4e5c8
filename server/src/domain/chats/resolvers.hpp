#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::chats {

// Binds private conversations and chat messages; provides Privat and Message records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::chats
