#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

// Binds meeting rooms and video calls; provides Meetingroom records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::meetings
