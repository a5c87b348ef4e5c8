#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::teams {

// Binds the team fields: the caller's teams, creating, editing, switching, leaving and removing
// members, workspace set-up and team events; provides Team records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::teams
