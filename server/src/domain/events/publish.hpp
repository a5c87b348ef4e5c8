#pragma once

#include <string>
#include <vector>

#include "pubsub/hub.hpp"
#include "store/database.hpp"

namespace brisklane::domain::events {

// Sends the event as it now stands (subEvent) to each of `audience`, one private delivery per
// person, so that nobody outside the event hears of it. Those who just left the event are in
// the audience too: the record they receive no longer names them, which is how their agenda
// learns to drop it. Does nothing when the event is gone.
void publish_event(store::Database& db, pubsub::Hub& hub, const std::string& event_id,
                   const std::vector<std::string>& audience);

// Tells `audience` that the event is gone: the record arrives without author and guests, so
// no agenda keeps it. `row` is the event as it was.
void publish_removal(pubsub::Hub& hub, const store::Row& row,
                     const std::vector<std::string>& audience);

}  // namespace brisklane::domain::events
