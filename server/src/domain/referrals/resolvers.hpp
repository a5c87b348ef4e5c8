#pragma once

#include "domain/subscriptions.hpp"
#include "graphql/engine.hpp"

namespace brisklane::domain::referrals {

// Binds getReferralToken: the signed-in user's referral widget token, only when the operator
// gave the referral secret.
void bind_resolvers(gql::Schema& schema, SubscriptionRegistry& subscriptions);

}  // namespace brisklane::domain::referrals
