#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::ai {

// Binds the AI assistant's conversations and messages.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::ai
