#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::events {

json event_from_row(const store::Row& row);
std::optional<json> load_event(store::Database& db, const std::string& id, const std::string&);

// An event is open to its author, to everyone on its guest lists and, for an event of a space,
// to the members of that space; always within its team.
bool may_see_event(store::Database& db, const std::string& user_id, const store::Row& event);

// The event row when the caller may see it; forbidden("No such event") otherwise, exactly as
// for an event that does not exist.
store::Row visible_event(store::Database& db, const std::string& user_id, const std::string& id);

// Everyone who hears of the event's changes: its author, its guests and the members of its
// space, each once.
std::vector<std::string> event_audience(store::Database& db, const std::string& event_id);

}  // namespace brisklane::domain::events
