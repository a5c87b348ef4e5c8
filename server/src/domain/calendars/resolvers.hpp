// Include as "domain/calendars/resolvers.hpp"; part of the CMake target brisklane_domain_calendars.
#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::calendars {

void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::calendars
