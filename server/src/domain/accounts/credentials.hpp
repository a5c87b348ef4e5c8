#pragma once

#include <cstddef>
#include <string>

namespace brisklane::domain::accounts {

inline constexpr std::size_t kMinPasswordLength = 8;
inline constexpr std::size_t kMaxPasswordLength = 1024;

// Without blanks and in lower case, as addresses are compared.
std::string normalise_email(std::string email);
// Throws a field error saying what is wrong with a new password.
void check_password(const std::string& password);

}  // namespace brisklane::domain::accounts
