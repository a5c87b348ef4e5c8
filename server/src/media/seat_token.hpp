// Include as "media/seat_token.hpp"; part of the CMake target brisklane_media.
// Janus's signed tokens (token_auth with token_auth_secret): "<expiry>,janus,<descriptors>"
// followed by ":" and the Base64 HMAC-SHA1 of that text under the shared secret.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brisklane::media {

// A token Janus accepts until `expires_at` (UNIX seconds) for the VideoRoom plugin. The extra
// descriptors (a room and a seat) are covered by the signature, so each seat's token is its own
// even though Janus reads only the plugin name from it.
std::string sign_seat_token(const std::string& secret, std::int64_t expires_at,
                            const std::vector<std::string>& descriptors);

}  // namespace brisklane::media

namespace brisklane::media {

// The secret of one room, derived from the admin key so that no room secret is stored.
std::string room_secret(const std::string& admin_key, std::uint64_t room);

}  // namespace brisklane::media
