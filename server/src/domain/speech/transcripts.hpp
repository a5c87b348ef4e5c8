#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::speech {

// Sends one transcript piece of `owner`'s dictation session to that user's subscriptions of
// the session; nobody else receives it, whatever session id they subscribe to.
void publish_transcript(const Services& s, const std::string& owner, const std::string& session_id,
                        const std::string& text, bool is_final);

}  // namespace brisklane::domain::speech
