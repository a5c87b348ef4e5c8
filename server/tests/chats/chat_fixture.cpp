/*
 * Builds the chat test world on the in-process service and gives tests one way to post a message.
 * The constructor makes four users, Ada's team holding Bob and Carl, a space shared by Ada and
 * Bob, Eve's separate team and space, and then inserts a task and a meeting room under Ada's space
 * directly with SQL. send wraps the text with paragraph and runs the SetMessage operation through
 * list; the operations come from client_operation.
 */
#include "chat_fixture.hpp"

#include "support/client_documents.hpp"

namespace brisklane::testing {

std::string set_message_mutation() {
  return client_operation("SetMessage");
}

std::string get_messages_query() {
  return client_operation("GetMessages");
}

ChatTeam::ChatTeam() {
  ada = user("Ada");
  bob = user("Bob");
  carl = user("Carl");
  eve = user("Eve");
  // Carl joins the team but is left out of the space, so he is the colleague who must not read it.
  team = InProcessService::team("Acme", ada, {bob, carl});
  space = InProcessService::space(team, "Launch", ada, {bob});
  eves_team = InProcessService::team("Elsewhere", eve);
  eves_space = InProcessService::space(eves_team, "Mine", eve);
  // Ids are made here because the task and the room go in by raw SQL rather than through the
  // service.
  task = store::new_id();
  room = store::new_id();
  std::string now = store::iso_now();
  sql("INSERT INTO tasks (id, project_id, author_id, name, created_at, updated_at) VALUES (?, ?, "
      "?, 'Plan', ?, ?)",
      {task, space, ada, now, now});
  sql("INSERT INTO meetingrooms (id, team_id, project_id, name, author_id, created_at, "
      "updated_at) VALUES (?, ?, ?, 'Standup', ?, ?, ?)",
      {room, team, space, ada, now, now});
}

std::string ChatTeam::paragraph(const std::string& text) {
  return json::array(
             {{{"id", "b1"},
               {"type", "paragraph"},
               {"props", json::object()},
               {"content", {{{"type", "text"}, {"text", text}, {"styles", json::object()}}}},
               {"children", json::array()}}})
      .dump();
}

json ChatTeam::send(const std::string& author, const char* chat_var, const std::string& chat,
                    const std::string& text, const json& extra) {
  // extra is merged after the defaults, so its keys, such as parentId, can also replace body, type
  // or the chat key.
  json vars = {{"body", paragraph(text)}, {"type", "text"}, {chat_var, chat}};
  for (const auto& [k, v] : extra.items()) vars[k] = v;
  return list(author, set_message_mutation(), vars);
}

}  // namespace brisklane::testing
