#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::speech {

// Binds the live transcript of a dictation session.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::speech
