/*
 * Sweeps open calls for seats whose feed Janus no longer lists, and ends them once a grace period
 * has passed. sightings maps a call id and feed to when that seat was first seen missing. Each run
 * rebuilds it, keeping only seats still missing and still within grace, so a seat that reappears
 * loses its entry. The same SeatSightings must be passed to every run for the grace clock to
 * persist.
 */
#include "domain/meetings/stale_seats.hpp"

#include <set>
#include <vector>

#include "config/log.hpp"
#include "domain/meetings/seats.hpp"
#include "media/call_media.hpp"

namespace brisklane::domain::meetings {

namespace {

struct HeldSeat {
  Participant who;
  Seat seat;
};

// Member rows without a feed hold no seat and are skipped. Each participant's display is left
// empty.
std::vector<HeldSeat> seats_in(store::Database& db, const std::string& call) {
  std::vector<HeldSeat> out;
  for (const auto& r : db.query(
           "SELECT user_id, feed, seat_expires_at FROM videocall_users WHERE videocall_id = ? AND "
           "feed IS NOT NULL",
           {call}))
    out.push_back({{store::text(r, "user_id"), "", ""},
                   {store::integer(r, "feed"), store::integer(r, "seat_expires_at")}});
  for (const auto& r : db.query(
           "SELECT guest_id, feed, seat_expires_at FROM videocall_guests WHERE videocall_id = ?",
           {call}))
    out.push_back({{"", store::text(r, "guest_id"), ""},
                   {store::integer(r, "feed"), store::integer(r, "seat_expires_at")}});
  return out;
}

}  // namespace

std::size_t end_stale_seats(Services& services, SeatSightings& sightings,
                            const StaleSeatSettings& settings) {
  auto* calls = services.calls;
  // Without an enabled media service there is nothing to compare against, so nothing ends.
  if (!calls || !calls->enabled()) return 0;
  auto& db = services.db;
  SeatSightings still_missing;
  std::size_t ended = 0;
  for (const auto& call :
       db.query("SELECT * FROM videocalls WHERE finished_at IS NULL AND room IS NOT NULL")) {
    std::string id = store::text(call, "id");
    std::set<std::uint64_t> present;
    try {
      present = calls->participants(static_cast<std::uint64_t>(store::integer(call, "room")));
    } catch (const media::MediaError& e) {
      // Janus cannot be asked: nothing is known about any room this round.
      log::warn("the sweep of call seats could not ask Janus: " + std::string(e.what()));
      // The sweep stops here. Sightings kept this round stay, and older ones carry over unchanged,
      // so no grace clock restarts.
      for (const auto& [key, since] : sightings) still_missing.emplace(key, since);
      sightings = std::move(still_missing);
      return ended;
    }
    bool changed = false;
    for (const auto& held : seats_in(db, id)) {
      if (present.count(static_cast<std::uint64_t>(held.seat.feed))) continue;
      auto key = std::make_pair(id, held.seat.feed);
      auto seen = sightings.find(key);
      // A seat missing for the first time starts its clock now. For example, with grace 30 and
      // first missed at 100, it is kept at 120 (20 < 30) and ended at 130.
      std::int64_t since = seen == sightings.end() ? settings.now : seen->second;
      if (settings.now - since < settings.grace_seconds) {
        still_missing.emplace(key, since);
        continue;
      }
      // If end_seat finds the seat already ended, it is not counted and its sighting is dropped.
      if (end_seat(services, call, held.who, held.seat)) {
        ++ended;
        changed = true;
      }
    }
    // Each call is published once, however many of its seats ended.
    if (changed) publish_call(services, id);
  }
  sightings = std::move(still_missing);
  return ended;
}

}  // namespace brisklane::domain::meetings
