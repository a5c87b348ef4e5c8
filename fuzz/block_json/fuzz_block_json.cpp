// A chat message as a client sends it: the body's block JSON text, then after a NUL byte the
// mentions (entities) as JSON. The body is checked and read as plain text with its mentions,
// the entities checked one by one. Anything unreadable is refused with a user-input error,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "domain/chats/message_body.hpp"
#include "graphql/engine.hpp"
#include "input/json_text.hpp"

using namespace brisklane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  auto split = input.find('\0');
  std::string body(input.substr(0, split));
  try {
    std::string stored = domain::chats::checked_body("text", body);
    domain::chats::plain_text_of(input::parse_json<nlohmann::ordered_json>(stored).value);
  } catch (const gql::FieldError&) {
  }
  if (split == std::string_view::npos) return 0;
  auto entities = input::parse_json<nlohmann::ordered_json>(input.substr(split + 1));
  try {
    if (entities.ok()) domain::chats::checked_mentions(entities.value);
  } catch (const gql::FieldError&) {
  }
  return 0;
}
