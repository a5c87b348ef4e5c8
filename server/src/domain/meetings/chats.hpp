// Include as "domain/meetings/chats.hpp"; part of the CMake target brisklane_domain_meetings.
// The chat a call belongs to (a space, a task, a private conversation or a meeting room), and
// who may take part in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::meetings {

struct ChatRef {
  std::string kind;  // project, task, privat or meetingroom: the operations' argument names
  std::string id;
};

// The column of videocalls that points at this kind of chat.
std::string chat_column(const std::string& kind);
// The chat a call row belongs to.
ChatRef chat_of_call(const store::Row& call);
// The team the chat belongs to; none when the chat does not exist.
std::optional<std::string> team_of_chat(store::Database& db, const ChatRef& chat);
// The chat's own name, used as the call's; none for a private conversation without one.
std::optional<std::string> name_of_chat(store::Database& db, const ChatRef& chat);
// Members who may start or join the chat's call without asking: the space's members, the
// private conversation's, and for a meeting room everyone in its team (they skip the lobby).
bool may_join_chat(store::Database& db, const std::string& user_id, const ChatRef& chat);
// Everyone who may join the chat's call: whom its call events go to.
std::vector<std::string> chat_audience(store::Database& db, const ChatRef& chat);
// The "no such" text for a chat of that kind, the same for a stranger as for a missing chat.
std::string no_such_chat(const std::string& kind);

}  // namespace brisklane::domain::meetings
