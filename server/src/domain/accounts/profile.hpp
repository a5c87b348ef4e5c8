#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::accounts {

// The signed-in user's own account: profile fields, password, language and checklist
// (profile.cpp), the personal API token (personal_token.cpp) and removing the account
// (account_removal.cpp).
void bind_profile(Binder& area);
void bind_personal_token(Binder& area);
void bind_account_removal(Binder& area);

}  // namespace brisklane::domain::accounts
