#pragma once

#include <optional>
#include <string>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::chats {

// The user's private conversations in the team, most recently written in first.
json privats_of(store::Database& db, const std::string& user_id, const std::string& team_id);
std::optional<json> load_privat(store::Database& db, const std::string& id,
                                const std::string& viewer);

// Which chat a message list belongs to: the column that names it and the chat's id.
enum class ChatKind { Project, Task, Privat, Meetingroom };
struct ChatRef {
  ChatKind kind;
  std::string id;
};

// A page of a chat's messages, newest first, after skipping the `skip` newest.
json messages_of(store::Database& db, const ChatRef& chat, std::int64_t skip, std::int64_t limit);
std::optional<json> load_message(store::Database& db, const std::string& id,
                                 const std::string& viewer);
json replies_of(store::Database& db, const std::string& message_id);
json entities_of(store::Database& db, const std::string& message_id);
json reactions_of(store::Database& db, const std::string& message_id);

}  // namespace brisklane::domain::chats
