// Include as "domain/meetings/stale_seats.hpp"; part of the CMake target
// brisklane_domain_meetings.
// Seats whose participant is gone: a browser closed (or lost its network) without leaving
// keeps its seat in the call's record. A sweep compares every running call's seats with the
// participants Janus lists in its room and ends, as leaving would, the seats missing there for
// longer than a grace period.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "domain/context.hpp"

namespace brisklane::domain::meetings {

// When each seat (call id, feed) was first found missing from its room; kept between sweeps.
using SeatSightings = std::map<std::pair<std::string, std::int64_t>, std::int64_t>;

struct StaleSeatSettings {
  std::int64_t now = 0;  // seconds since the epoch
  // A seat is ended only after being missing this long: a browser takes a moment to reach
  // Janus after joining, and one whose connection drops briefly comes back.
  std::int64_t grace_seconds = 45;
};

// Ends the seats missing from their rooms for longer than the grace period, with the effects
// of leaving (the call ends with its last seat; the call's people are told). How many were
// ended. A room Janus cannot be asked about is skipped: its seats are not ended on a guess.
std::size_t end_stale_seats(Services& services, SeatSightings& sightings,
                            const StaleSeatSettings& settings);

}  // namespace brisklane::domain::meetings
