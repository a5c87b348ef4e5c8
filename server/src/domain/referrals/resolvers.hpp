#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::referrals {

// Binds the referral widget's token.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::referrals
