#pragma once

#include <cstdint>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::speech {

// Binds dictation: opening a session, its audio chunks, its end, and its live transcript.
void bind_resolvers(Binder& area);

// The clock sessions are timed by, in seconds (for the sweep of idle sessions).
std::int64_t dictation_clock();

}  // namespace brisklane::domain::speech
