/*
 * Turns an event into its client record and pushes it to a list of users, one private hub delivery
 * per user on the subEvent topic. publish_event reloads the row by id, while publish_removal works
 * from a row the caller already read, because by then the event may be deleted.
 */
#include "domain/events/publish.hpp"

#include "domain/events/records.hpp"

namespace brisklane::domain::events {

namespace {

void deliver(pubsub::Hub& hub, const std::string& team, const json& record,
             const std::vector<std::string>& audience) {
  for (const auto& user : audience) {
    // Empty user ids are skipped instead of being published as an unaddressed delivery.
    if (user.empty()) continue;
    hub.publish(pubsub::Event{"subEvent", team, "", {{"subEvent", record}}, user});
  }
}

}  // namespace

void publish_event(store::Database& db, pubsub::Hub& hub, const std::string& event_id,
                   const std::vector<std::string>& audience) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {event_id});
  if (!row) return;
  deliver(hub, store::text(*row, "team_id"), event_from_row(*row), audience);
}

void publish_removal(pubsub::Hub& hub, const store::Row& row,
                     const std::vector<std::string>& audience) {
  json record = event_from_row(row);
  // Nulling the author, meeting and project links leaves a record that no agenda still ties to
  // anyone.
  record["_author"] = nullptr;
  record["_meet"] = nullptr;
  record["_project"] = nullptr;
  deliver(hub, store::text(row, "team_id"), record, audience);
}

}  // namespace brisklane::domain::events
