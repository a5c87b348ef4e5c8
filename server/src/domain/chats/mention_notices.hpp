#pragma once

#include <string>
#include <vector>

#include "domain/chats/chat.hpp"
#include "domain/chats/message_body.hpp"
#include "domain/context.hpp"

namespace brisklane::domain::chats {

// Tells each user mentioned in a new message that `author` mentioned them, when they may read
// the chat (a mention never opens a chat to someone outside it).
void notify_mentioned(const Services& s, const std::string& author, const ChatRef& chat,
                      const std::vector<Mention>& mentions);

}  // namespace brisklane::domain::chats
