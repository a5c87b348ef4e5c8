#pragma once

#include <optional>
#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::invitations {

struct Invitee {
  std::string user_id;
  bool registered = false;     // already had an account
  bool newly_in_team = false;  // was neither member nor invitee of the team before
};

// Lower-case without blanks; "" when the text is not a plausible address.
std::string normalised_email(const std::string& raw);

// Brings the owner of `email` into `team_id` (and into `space_id` when given): a registered
// user becomes a member at once, an unknown address gets an account waiting for its owner
// and stays "invited" until they register from the mail. Sends the invitation mail through the
// outbox.
// Throws a field error for an address that is not one.
Invitee invite_by_email(RequestContext& ctx, const std::string& inviter_id,
                        const std::string& team_id, const std::optional<std::string>& space_id,
                        const std::string& email);

// The sign-up page that joins a space. `invitation` is the invitee's key when they have no
// account yet, otherwise the inviting user's id.
std::string space_invite_link(const std::string& origin, const std::string& space_id,
                              const std::string& invitation);

}  // namespace brisklane::domain::invitations
