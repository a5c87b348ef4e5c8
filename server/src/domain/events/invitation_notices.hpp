#pragma once

#include <map>
#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::events {

// Guests' answers by user: "invited", "accepted" or "rejected".
using GuestAnswers = std::map<std::string, std::string>;

// Tells newly invited guests of their invitation, and the event's author of the answer `actor`
// gave, from the lists before and after a change `actor` made.
void notify_answers(const Services& s, const std::string& actor, const std::string& event_id,
                    const GuestAnswers& before, const GuestAnswers& after);

}  // namespace brisklane::domain::events
