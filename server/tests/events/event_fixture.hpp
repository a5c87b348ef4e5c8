// A team whose author invites one colleague, a colleague left out, and a stranger in a team of
// her own; events are made and changed with the client's own documents.
#pragma once

#include <string>
#include <vector>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

class EventTeam : public InProcessService {
 public:
  EventTeam();

  std::string ada, bob;  // the author and her guest
  std::string carl;      // in the team, not invited
  std::string eve;       // another team
  std::string team, space, room, eves_team;

  // Ada's event "Planning" on 2 March 2026, 09:00 to 10:00 UTC, with `invited` as guests.
  json create(const std::vector<std::string>& invited, const json& extra = json::object());
  // ediEvent as `user`: the whole response.
  json edit(const std::string& user, const json& vars);
  // An answer as the agenda sends it: `user` moves into accepted or rejected.
  json answer(const std::string& user, const json& event, bool accept);
};

const std::string& op(const char* name);
json lists_of(const json& event);  // {"invited": [...], "accepted": [...], "rejected": [...]}

}  // namespace brisklane::testing
