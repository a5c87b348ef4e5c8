#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::notifications {

// Binds the caller's notifications, their settings and their browser's push registration.
void bind_resolvers(Binder& area);

// setSetting: the caller's preference by name, created on first use.
json set_setting(const gql::ResolveInfo& info);
// setIdbrowser: registers (or, with null, forgets) the caller's browser for web push.
json set_idbrowser(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::notifications
