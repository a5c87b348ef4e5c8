#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

// Each person's events as a private iCalendar feed that calendar applications subscribe to.
// The address carries a random secret; only its digest is stored, so the address is shown
// once, when it is made, and renewing it cuts off every copy of the old one.
namespace brisklane::domain::events {

// Where feeds are served: the origin, this path, the secret and ".ics".
inline constexpr const char* kFeedPath = "/api/calendar/";

void bind_calendar_feed(Binder& area);

// The iCalendar text of the feed whose secret is `token`, or nothing when no feed has it (or
// its owner left the team). `token` may carry the ".ics" suffix of the address.
std::optional<std::string> calendar_feed_text(store::Database& db, std::string token);

// Text escaped as an iCalendar TEXT value (backslash, semicolon, comma, line breaks).
std::string ical_text(const std::string& text);
// A content line folded at 75 octets, never inside a UTF-8 character, ending in CRLF.
std::string ical_line(const std::string& line);

}  // namespace brisklane::domain::events
