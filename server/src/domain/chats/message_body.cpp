/*
 * Validates chat message input and derives plain text from a block document. checked_body caps the
 * size. For a text message it parses the JSON, requires an array of typed objects and refuses a
 * blank plain text from plain_text_of; other kinds need only a non-blank body. plain_text_of walks
 * blocks and their inline content through append_inline, which keeps a running UTF-16 offset so
 * mention spans line up with client positions. checked_mentions validates client-sent mention
 * entities on their own.
 */
#include "domain/chats/message_body.hpp"

#include <algorithm>

#include "input/json_text.hpp"

namespace brisklane::domain::chats {

namespace {

constexpr std::size_t kMaxLabelBytes = 200;
constexpr std::size_t kMaxMentionIdBytes = 64;
constexpr std::int64_t kMaxOffset = 1'000'000;
const char* const kMentionTypes[] = {"user", "task", "space", "doc", "file", "project"};

// JavaScript strings count UTF-16 code units: one per character, two past U+FFFF (a four-byte
// UTF-8 sequence).
std::int64_t utf16_length(const std::string& text) {
  std::int64_t n = 0;
  for (unsigned char c : text) {
    // Continuation bytes (10xxxxxx) add nothing, and a lead byte of 0xF0 or above adds two: "é"
    // (C3 A9) counts 1, a four-byte emoji counts 2.
    if ((c & 0xC0) == 0x80) continue;
    n += (c >= 0xF0) ? 2 : 1;
  }
  return n;
}

std::string string_member(const json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t integer_member(const json& object, const char* name) {
  auto it = object.find(name);
  // A missing or non-integer value gives -1, which checked_mentions then refuses as a span: a
  // missing start fails start < 0, and a missing end fails end < start.
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : -1;
}

bool is_blank(const std::string& text) {
  // An empty string counts as blank, as do strings of only spaces, tabs, newlines, vertical tabs,
  // form feeds or carriage returns.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

void append_inline(const json& item, PlainText& out, std::int64_t& offset) {
  if (!item.is_object()) return;
  std::string type = string_member(item, "type");
  std::string piece;
  if (type == "text") {
    piece = string_member(item, "text");
  } else if (type == "mention") {
    const json& props = item.contains("props") ? item["props"] : json::object();
    if (!props.is_object()) return;
    Mention m{string_member(props, "type"), string_member(props, "id"),
              string_member(props, "label"), offset, 0};
    // The span covers the trailing space: a user labelled "Ann" at offset 5 reads "@Ann ", with
    // start 5 and end 10.
    piece = (m.type == "user" ? "@" : "#") + m.label + " ";
    m.end = offset + utf16_length(piece);
    out.mentions.push_back(std::move(m));
  } else if (type == "link") {
    auto content = item.find("content");
    if (content != item.end() && content->is_array())
      for (const auto& child : *content)
        if (child.is_object() && string_member(child, "type") == "text") {
          piece = string_member(child, "text");
          break;
        }
    // A link whose content yields no non-empty text reads as its href.
    if (piece.empty()) piece = string_member(item, "href");
  }
  out.text += piece;
  offset += utf16_length(piece);
}

}  // namespace

bool is_sendable_type(const std::string& type) {
  return type == "text" || type == "file";
}

PlainText plain_text_of(const json& blocks) {
  PlainText out;
  std::int64_t offset = 0;
  bool first = true;
  for (const auto& block : blocks) {
    // The separator comes before every block but the first, non-object blocks included, so one
    // newline is always counted per block boundary.
    if (!first) {
      out.text += "\n";
      ++offset;
    }
    first = false;
    if (!block.is_object()) continue;
    auto content = block.find("content");
    if (content == block.end() || !content->is_array()) continue;
    for (const auto& item : *content) append_inline(item, out, offset);
  }
  return out;
}

std::string checked_body(const std::string& type, const std::string& body) {
  if (body.size() > kMaxBodyBytes) throw bad_input("The message is too long");
  if (type != "text") {
    if (is_blank(body)) throw bad_input("A message cannot be empty");
    return body;
  }
  auto parsed = input::parse_json<json>(body);
  const json& blocks = parsed.value;
  // The document must be a non-empty array in which every block is an object with a string "type";
  // a parse failure or an empty array is refused here.
  bool readable = parsed.ok() && blocks.is_array() && !blocks.empty() &&
                  std::all_of(blocks.begin(), blocks.end(), [](const json& b) {
                    return b.is_object() && b.contains("type") && b["type"].is_string();
                  });
  if (!readable) throw bad_input("The message body is not a readable block document");
  if (is_blank(plain_text_of(blocks).text)) throw bad_input("A message cannot be empty");
  return body;
}

std::vector<Mention> checked_mentions(const json& entities) {
  std::vector<Mention> out;
  if (!entities.is_array()) return out;
  if (entities.size() > kMaxEntities) throw bad_input("A message mentions too many things");
  for (const auto& e : entities) {
    if (!e.is_object()) throw bad_input("A mention must be an object");
    Mention m{string_member(e, "type"), string_member(e, "idMention"), string_member(e, "label"),
              integer_member(e, "start"), integer_member(e, "end")};
    if (std::find(std::begin(kMentionTypes), std::end(kMentionTypes), m.type) ==
        std::end(kMentionTypes))
      throw bad_input("A mention names an unknown kind of record");
    if (m.label.size() > kMaxLabelBytes || m.id_mention.size() > kMaxMentionIdBytes)
      throw bad_input("A mention's label or id is too long");
    if (m.start < 0 || m.end < m.start || m.end > kMaxOffset)
      throw bad_input("A mention's span is not within the message");
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace brisklane::domain::chats
