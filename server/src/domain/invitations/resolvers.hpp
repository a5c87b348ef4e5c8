#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::invitations {

// Binds inviting people to a team, joining a space from an invitation and what an invite page
// shows.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::invitations
