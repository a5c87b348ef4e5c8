// Include as "domain/meetings/guests.hpp"; part of the CMake target brisklane_domain_meetings.
// Guests of a meeting room: visitors (or people of another team) ask to join, a member of the
// room's team accepts or rejects, and only an accepted guest gets a seat in the room's call.
#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

// The caller's own request for the room in the given state ("" for any), newest first: theirs
// by account when signed in, else by the guest pass their browser holds.
std::optional<store::Row> own_request(store::Database& db, const RequestContext& ctx,
                                      const std::string& room, const std::string& state);

void bind_guests(Binder& area);

}  // namespace brisklane::domain::meetings
