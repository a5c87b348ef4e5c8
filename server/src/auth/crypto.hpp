#pragma once

#include <string>
#include <string_view>

namespace brisklane::auth {

// Argon2id through libsodium; the result carries its own salt and parameters.
std::string hash_password(std::string_view password);
bool verify_password(const std::string& stored_hash, std::string_view password);

// 32 random bytes as URL-safe Base64 without padding.
std::string random_token();
// Tokens are high-entropy, so a keyless BLAKE2b digest is enough to keep them out of storage.
std::string token_digest(std::string_view token);

}  // namespace brisklane::auth
