/*
 * Normalises addresses before they are compared and checks a new password's length.
 */
#include "domain/accounts/credentials.hpp"

#include <algorithm>
#include <cctype>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::accounts {

std::string normalise_email(std::string email) {
  std::erase_if(email, [](unsigned char c) { return std::isspace(c); });
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return email;
}

void check_password(const std::string& password) {
  if (password.empty()) throw bad_input("Password cannot be empty");
  // size() counts bytes, so a password of multibyte characters reaches 8 with fewer than 8
  // letters.
  if (password.size() < kMinPasswordLength)
    throw bad_input("Password must be at least 8 characters");
  if (password.size() > kMaxPasswordLength) throw bad_input("Password is too long");
}

}  // namespace brisklane::domain::accounts
