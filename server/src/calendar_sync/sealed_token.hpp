// Include as "calendar_sync/sealed_token.hpp"; part of the CMake target brisklane_calendar_sync.
// Tokens of outside accounts kept in storage only sealed (XSalsa20-Poly1305 under a key the
// operator sets or the data folder holds), so a copy of the database alone grants nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brisklane::calendar_sync {

using SealingKey = std::array<unsigned char, 32>;

// Base64url of a fresh nonce and the sealed text.
std::string seal(const SealingKey& key, std::string_view secret);
// The secret, or none when the text was not sealed under this key or was altered.
std::optional<std::string> unseal(const SealingKey& key, std::string_view sealed);

}  // namespace brisklane::calendar_sync
