// Include as "domain/meetings/seats.hpp"; part of the CMake target brisklane_domain_meetings.
// Seats in a call: who holds one, ending one (out of Janus, out of the call, and the call with
// its last seat), and telling the chat's people what the call looks like now.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/meetings/chats.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

// Who takes a seat: a member by account, or an admitted guest by their request.
struct Participant {
  std::string user_id;
  std::string guest_id;
  std::string display;  // the seat's externalUserId
};

struct Seat {
  std::int64_t feed = 0;        // the participant's id in the Janus room
  std::int64_t expires_at = 0;  // when its token stops opening Janus (UNIX seconds)
};

// The seat `who` holds in the call, if any.
std::optional<Seat> seat_of(store::Database& db, const std::string& call, const Participant& who);

// Marks a member as in (or out of) a meeting room's call; other chats keep no such mark.
void set_in_call(store::Database& db, const ChatRef& chat, const std::string& user, bool in_call);

// Ends the seat: removed from the Janus room at once, then from the call; the call finishes
// (and its room closes) with its last seat. False, and nothing done, when that seat is no
// longer held (someone else ended it first). Janus failures are logged, never thrown: the seat
// ends in the call's record whatever Janus says.
bool end_seat(Services& services, const store::Row& call, const Participant& who, const Seat& seat);

// Tells everyone who may join the call's chat, and its participants, what the call looks like.
void publish_call(Services& services, const std::string& call_id);

}  // namespace brisklane::domain::meetings
