/*
 * Runs a repeating sweep on the server's thread that ends call seats whose participants are gone,
 * then schedules itself again fifteen seconds later. One SeatSightings object is created per
 * schedule and shared by every round, so what one round records is available to the next.
 */
#include "app/call_seat_sweep.hpp"

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "config/log.hpp"
#include "domain/meetings/stale_seats.hpp"
#include "media/call_media.hpp"

namespace brisklane::app {

namespace {

// Often enough that the others see a closed browser's tile go within about a minute; each
// round costs one listing per running call on loopback.
constexpr std::chrono::seconds kBetweenSweeps{15};

void sweep_and_reschedule(http::Server& server, domain::Services& services,
                          std::shared_ptr<domain::meetings::SeatSightings> sightings) {
  // Any exception is logged and the next round is still scheduled, so a single failure does not
  // end the sweep.
  try {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::size_t ended = domain::meetings::end_stale_seats(services, *sightings, {now});
    if (ended > 0)
      log::info("ended " + std::to_string(ended) + " call seats whose participant was gone");
  } catch (const std::exception& e) {
    log::warn(std::string("the sweep of call seats failed: ") + e.what());
  }
  // Captures server and services by reference, so both must outlive every posted round.
  server.post_after(kBetweenSweeps, [&server, &services, sightings] {
    sweep_and_reschedule(server, services, sightings);
  });
}

}  // namespace

void schedule_call_seat_sweep(http::Server& server, domain::Services& services) {
  // When the calls service is absent or disabled, no round is ever scheduled.
  if (!services.calls || !services.calls->enabled()) return;
  auto sightings = std::make_shared<domain::meetings::SeatSightings>();
  server.post_after(kBetweenSweeps, [&server, &services, sightings] {
    sweep_and_reschedule(server, services, sightings);
  });
}

}  // namespace brisklane::app
