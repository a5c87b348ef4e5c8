#pragma once

#include <optional>
#include <string>

#include "domain/chats/chat.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::chats {

// The user's private conversations in the team, most recently written in first. Each is seen
// from the viewer: named after the other person unless it has a name of its own, `updated`
// being when the viewer last looked at it (the epoch when never).
json privats_of(store::Database& db, const std::string& user_id, const std::string& team_id);
std::optional<json> load_privat(store::Database& db, const std::string& id,
                                const std::string& viewer);

// A page of a chat's messages, newest first, after skipping the `skip` newest.
json messages_of(store::Database& db, const ChatRef& chat, std::int64_t skip, std::int64_t limit);
// A message for a viewer who may read its chat; nothing otherwise.
std::optional<json> load_message(store::Database& db, const std::string& id,
                                 const std::string& viewer);
json replies_of(store::Database& db, const std::string& message_id);
json entities_of(store::Database& db, const std::string& message_id);
json reactions_of(store::Database& db, const std::string& message_id);
std::optional<json> load_reaction(store::Database& db, const std::string& id);

// What the service checks before changing a message.
struct StoredMessage {
  std::string id;
  std::string author_id;
  std::string type;
  std::string parent_id;
  ChatRef chat;
};
std::optional<StoredMessage> find_message(store::Database& db, const std::string& id);

}  // namespace brisklane::domain::chats
