#pragma once

#include "domain/context.hpp"
#include "http/server.hpp"

namespace brisklane::app {

// Ends, every few seconds on the server's thread, the call seats whose participant has been
// gone from Janus for a while (a browser closed without leaving), for as long as the server
// runs. Nothing is scheduled when video calls are turned off.
void schedule_call_seat_sweep(http::Server& server, domain::Services& services);

}  // namespace brisklane::app
