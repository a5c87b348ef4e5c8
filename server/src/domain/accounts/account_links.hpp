#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::accounts {

// A link of the account mails (verification, password reset): the page, the address and a
// one-time token.
std::string account_link(const RequestContext& ctx, const std::string& path,
                         const std::string& email, const std::string& token);

// A fresh link that confirms the account's address; it works once and for seven days.
std::string verification_link(RequestContext& ctx, const std::string& user_id,
                              const std::string& email);

}  // namespace brisklane::domain::accounts
