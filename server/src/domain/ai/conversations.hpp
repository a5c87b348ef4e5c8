// Include as "domain/ai/conversations.hpp"; part of the CMake target brisklane_domain_ai.
// Stored AI conversations as the streaming endpoints need them: whose they are, what was said,
// and the answer once it is whole.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "domain/ai/provider.hpp"
#include "store/database.hpp"

namespace brisklane::domain::ai {

// Longest question or stored message, in bytes.
inline constexpr std::size_t kMaxMessageBytes = 32 * 1024;

// Whether the conversation exists and was started by the user.
bool owns_conversation(store::Database& db, const std::string& user,
                       const std::string& conversation);

// The conversation's latest messages as turns for the provider, oldest first, ending with
// `question` (once, even when it was stored already). Older messages are left out beyond a
// budget, so a long conversation does not grow every request without end.
std::vector<ChatTurn> conversation_turns(store::Database& db, const std::string& conversation,
                                         const std::string& question);

// Stores a whole streamed answer as the conversation's newest AI message; the client's own
// copy of it (setAiMessage) then finds it instead of storing it twice.
void store_streamed_answer(store::Database& db, const std::string& conversation,
                           const std::string& answer);

// The user's language code ("en" when unknown).
std::string language_of(store::Database& db, const std::string& user);

}  // namespace brisklane::domain::ai
