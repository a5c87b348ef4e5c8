/*
 * Builds the EventTeam world and helpers that drive events through the client's own GraphQL
 * documents. The constructor makes four users, Ada's team with Bob and Carl, a space shared with
 * Bob, Eve's separate team, and a meeting room in Ada's space inserted straight into the database.
 * create sends SetEvent as Ada over a full default input that extra overrides, and answer rebuilds
 * the three guest lists the way the agenda does before sending them through edit.
 */
#include "event_fixture.hpp"

#include "support/client_documents.hpp"

namespace brisklane::testing {

// Looks the client's document up by its operation name.
const std::string& op(const char* name) {
  return client_operation(name);
}

// Reduces each user list to its ids, so comparisons ignore the other user fields.
json lists_of(const json& event) {
  return {{"invited", ids(event["usersInvited"])},
          {"accepted", ids(event["usersAccepted"])},
          {"rejected", ids(event["usersRejected"])}};
}

EventTeam::EventTeam() {
  ada = user("Ada");
  bob = user("Bob");
  carl = user("Carl");
  eve = user("Eve");
  team = InProcessService::team("Acme", ada, {bob, carl});
  space = InProcessService::space(team, "Launch", ada, {bob});
  eves_team = InProcessService::team("Elsewhere", eve);
  room = store::new_id();
  std::string now = store::iso_now();
  sql("INSERT INTO meetingrooms (id, team_id, project_id, name, author_id, created_at, "
      "updated_at) VALUES (?, ?, ?, 'Standup', ?, ?, ?)",
      {room, team, space, ada, now, now});
}

json EventTeam::create(const std::vector<std::string>& invited, const json& extra) {
  json vars = {{"title", "Planning"},
               {"description", "Next quarter"},
               {"startDate", "2026-03-02T09:00:00.000Z"},
               {"endDate", "2026-03-02T10:00:00.000Z"},
               {"type", "Event"},
               {"recurring", ""},
               {"invited", invited},
               {"guests", json::array()},
               {"meeting", nullptr}};
  for (const auto& [k, v] : extra.items()) vars[k] = v;
  return list(ada, op("SetEvent"), vars);
}

json EventTeam::edit(const std::string& user, const json& vars) {
  return run(user, op("ediEvent"), vars);
}

json EventTeam::answer(const std::string& user, const json& event, bool accept) {
  json lists = lists_of(event);
  // Drops user from a list and keeps the others in order; applied to all three lists, it leaves
  // user in exactly one of accepted or rejected.
  auto without = [&](const json& list) {
    json out = json::array();
    for (const auto& id : list)
      if (id != user) out.push_back(id);
    return out;
  };
  json accepted = without(lists["accepted"]);
  json rejected = without(lists["rejected"]);
  (accept ? accepted : rejected).push_back(user);
  // Sends only the id and the three lists. For example, with invited [ada, bob] and Bob accepting,
  // it sends invited [ada], accepted [bob], rejected [].
  return edit(user, {{"id", event["id"]},
                     {"invited", without(lists["invited"])},
                     {"accepted", accepted},
                     {"rejected", rejected}});
}

}  // namespace brisklane::testing
