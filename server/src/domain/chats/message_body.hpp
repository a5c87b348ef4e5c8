// Include as "domain/chats/message_body.hpp"; part of brisklane_domain_chats.
// What a message may hold: the body of a text message is a block document (JSON text), other
// kinds hold a short line; mentions are spans of the body's plain text. Every check here
// refuses with a BAD_USER_INPUT error that says what to change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::chats {

// Bodies past this many bytes are refused: a chat message is not a document.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr std::size_t kMaxEntities = 200;

struct Mention {
  std::string type;
  std::string id_mention;
  std::string label;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// The kinds a client may send; the others (activity lines) are written by the service itself.
bool is_sendable_type(const std::string& type);

// Checks a body for a message of `type` and returns it as stored. A "text" body must be a
// readable, non-empty block document whose plain text is not blank.
std::string checked_body(const std::string& type, const std::string& body);

// The plain text of a block document, blocks joined by "\n"; a user mention reads "@label ",
// any other "#label ", a link its first text. Offsets of the mentions found are counted in
// UTF-16 code units, as the client counts them.
struct PlainText {
  std::string text;
  std::vector<Mention> mentions;
};
PlainText plain_text_of(const json& blocks);

// Mentions sent beside a body, checked one by one (kinds, lengths, spans in order).
std::vector<Mention> checked_mentions(const json& entities);

}  // namespace brisklane::domain::chats
