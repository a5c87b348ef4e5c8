// Include as "domain/session_change.hpp"; part of the CMake target brisklane_domain_common.
#pragma once

#include <cstdint>
#include <string>

namespace brisklane::domain {

// A change to the caller's session that an operation made. The domain says what changed; the
// transport that answered the request turns it into its own terms (cookies over HTTP).
struct SessionChange {
  enum class Kind : std::uint8_t { Open, Clear };
  Kind kind = Kind::Clear;
  // Open only: who signed in and the tokens of the new session.
  std::string user_id;
  std::string email;
  std::string team_id;  // the user's current team, "" for none
  std::string access_token;
  std::string refresh_token;
  std::int64_t seconds_left = 0;  // until the session can no longer be renewed
};

}  // namespace brisklane::domain
