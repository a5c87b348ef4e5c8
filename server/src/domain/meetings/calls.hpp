// Include as "domain/meetings/calls.hpp"; part of the CMake target brisklane_domain_meetings.
// Video calls: joining starts or joins a chat's call and hands the caller a seat in its Janus
// room; leaving ends the seat, and the call with its last seat.
#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

void bind_calls(Binder& area);

}  // namespace brisklane::domain::meetings
