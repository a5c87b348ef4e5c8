// A team with a shared space, a task and a meeting room in it, a colleague outside the space,
// and a stranger in a team of her own.
#pragma once

#include <string>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

class ChatTeam : public InProcessService {
 public:
  ChatTeam();

  std::string ada, bob;  // members of the space
  std::string carl;      // in the team, not in the space
  std::string eve;       // another team
  std::string team, space, task, room, eves_team, eves_space;

  // A text message as the client sends it: one paragraph holding `text`.
  static std::string paragraph(const std::string& text);
  // Sends `text` to the chat named by `chat_var` (project, task, privat, meetingroom) and
  // returns the new message.
  json send(const std::string& author, const char* chat_var, const std::string& chat,
            const std::string& text, const json& extra = json::object());
};

std::string set_message_mutation();
std::string get_messages_query();

}  // namespace brisklane::testing
