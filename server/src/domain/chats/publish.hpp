// Include as "domain/chats/publish.hpp"; part of brisklane_domain_chats.
// Live events of chats reach exactly the people who may read the chat, never its whole team.
#pragma once

#include <string>

#include "domain/chats/chat.hpp"
#include "domain/context.hpp"

namespace brisklane::domain::chats {

// Sends `record` as the `topic` subscription's value (subMessage, subReaction) to the chat's
// readers: a space's members as one space-wide event, other chats person by person.
void publish_to_chat(const Services& services, const ChatRef& chat, const char* topic,
                     const nlohmann::ordered_json& record);

// Sends a private conversation, as each member sees it, to its members (or to `only_user`).
void publish_privat(const Services& services, const std::string& privat_id,
                    const std::string& only_user = "");

}  // namespace brisklane::domain::chats
