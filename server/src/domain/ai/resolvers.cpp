/*
 * GraphQL resolvers for the assistant's conversations and messages, turned into records through
 * the RecordField tables. Reads and writes of a single conversation check that the caller started
 * it, and the refusal is the same whether the conversation is missing or belongs to someone else.
 * set_ai_message works with store_streamed_answer: an "ai" message whose body matches a stored
 * streamed answer still awaiting the client takes over that row instead of inserting a duplicate.
 * A conversation is named after its first user message.
 */
#include "domain/ai/resolvers.hpp"

#include "domain/ai/conversations.hpp"
#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::ai {

using gql::ResolveInfo;

namespace {

// GraphQL field names paired with the columns the selects below fetch.
constexpr RecordField kConversationFields[] = {
    {"__typename", "ConversationAi", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"lastMessage", "last_message", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
};
// Checked at compile time, so a duplicated field name fails the build.
static_assert(has_unique_names(kConversationFields));

constexpr RecordField kMessageFields[] = {
    {"__typename", "MessageAi", field::Constant},
    {"id", "id", field::Text},
    {"body", "body", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
};
static_assert(has_unique_names(kMessageFields));

constexpr const char* kNoConversation = "No such conversation";

// Conversations are private to the user who started them, in the team they were started in.
json get_ai_conversations(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  // A caller without a current team gets an empty list rather than an error.
  if (!team) return json::array();
  // Most recently active first. A conversation that has no message yet sorts by its creation time.
  return records_from_rows(
      kConversationFields,
      db.query(
          "SELECT id, name, type, last_message, created_at FROM conversations_ai WHERE user_id "
          "= ? AND team_id = ? ORDER BY COALESCE(last_message, created_at) DESC, rowid DESC",
          {me, *team}));
}

json get_ai_messages(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  // A missing argument becomes "", which matches no conversation and is refused like any other id.
  std::string conversation = id_arg(info, "aiconversation").value_or("");
  if (!db.query_one("SELECT 1 FROM conversations_ai WHERE id = ? AND user_id = ?",
                    {conversation, me}))
    throw forbidden(kNoConversation);
  return records_from_rows(
      kMessageFields,
      db.query("SELECT id, body, type, created_at FROM messages_ai WHERE conversation_id = ? ORDER "
               "BY created_at DESC, rowid DESC",
               {conversation}));
}

// A conversation is named after its first question, cut to this many bytes (whole characters).
constexpr std::size_t kNameBytes = 60;

// Callers pass an id inserted or ownership-checked in the same request, so the row is expected to
// exist when it is dereferenced.
json load_conversation(store::Database& db, const std::string& id) {
  return record_from_row(
      kConversationFields,
      *db.query_one(
          "SELECT id, name, type, last_message, created_at FROM conversations_ai WHERE id = ?",
          {id}));
}

json load_message(store::Database& db, const std::string& id) {
  return record_from_row(
      kMessageFields,
      *db.query_one("SELECT id, body, type, created_at FROM messages_ai WHERE id = ?", {id}));
}

// The conversation named by `name`, when the caller started it; otherwise the same refusal
// whether it exists or not.
std::string own_conversation(const ResolveInfo& info, const char* name) {
  // An empty id is refused before any query runs.
  std::string id = id_arg(info, name).value_or("");
  if (id.empty() || !owns_conversation(db_of(info), caller_of(info), id))
    throw forbidden(kNoConversation);
  return id;
}

// Only the first line counts. When byte 60 continues a character that started earlier, the cut
// backs up to that character's start. For "é" spanning bytes 59 and 60, the name keeps 59 bytes
// plus the ellipsis.
std::string name_from(const std::string& question) {
  std::string name = question.substr(0, question.find('\n'));
  if (name.size() <= kNameBytes) return name;
  std::size_t cut = kNameBytes;
  // Back up to the start of a UTF-8 character.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + "…";
}

json set_ai_conversation(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string team = caller_team(info);
  // The type defaults to "basic", and any other given type is refused.
  std::string type = given(info, "type") ? text_arg(info, "type") : "basic";
  if (type != "basic") throw bad_input("Unknown conversation type");
  auto& db = db_of(info);
  std::string id = store::new_id();
  // The name starts as NULL so the first user message can set it.
  db.execute(
      "INSERT INTO conversations_ai (id, user_id, team_id, name, type, created_at) VALUES (?, ?, "
      "?, NULL, ?, ?)",
      {id, me, team, type, store::iso_now()});
  return load_conversation(db, id);
}

json del_ai_conversation(const ResolveInfo& info) {
  std::string id = own_conversation(info, "id");
  auto& db = db_of(info);
  // Read before the delete so the removed record can be returned.
  json record = load_conversation(db, id);
  db.execute("DELETE FROM conversations_ai WHERE id = ?", {id});
  return record;
}

json set_ai_message(const ResolveInfo& info) {
  std::string conversation = own_conversation(info, "aiconversation");
  std::string type = text_arg(info, "type");
  if (type != "user" && type != "ai") throw bad_input("A message's type is \"user\" or \"ai\"");
  std::string body = text_arg(info, "body");
  // A body made only of blanks, tabs and line breaks counts as empty.
  if (body.find_first_not_of(" \t\r\n") == std::string::npos)
    throw bad_input("The message cannot be empty");
  if (body.size() > kMaxMessageBytes) throw bad_input("The message is too long");
  auto& db = db_of(info);
  std::string id;
  // One transaction, so matching a streamed answer, inserting and updating the conversation happen
  // together.
  db.transaction([&] {
    if (type == "ai") {
      // The answer the service stored when its stream ended: the client's copy is the same.
      auto streamed = db.query_one(
          "SELECT id FROM messages_ai WHERE conversation_id = ? AND type = 'ai' AND "
          "awaiting_client = 1 AND body = ? ORDER BY created_at DESC, rowid DESC LIMIT 1",
          {conversation, body});
      if (streamed) {
        id = store::text(*streamed, "id");
        db.execute("UPDATE messages_ai SET awaiting_client = 0 WHERE id = ?", {id});
        return;
      }
    }
    id = store::new_id();
    std::string now = store::iso_now();
    db.execute(
        "INSERT INTO messages_ai (id, conversation_id, body, type, created_at) VALUES (?, ?, ?, "
        "?, ?)",
        {id, conversation, body, type, now});
    db.execute("UPDATE conversations_ai SET last_message = ? WHERE id = ?", {now, conversation});
    if (type == "user")
      db.execute("UPDATE conversations_ai SET name = ? WHERE id = ? AND name IS NULL",
                 {name_from(body), conversation});
  });
  return load_message(db, id);
}

}  // namespace

// Registers two queries and three mutations with the area's binder.
void bind_resolvers(Binder& area) {
  area.field("Query", "getAiConversations", get_ai_conversations);
  area.field("Query", "getAiMessages", get_ai_messages);
  area.field("Mutation", "setAiConversation", set_ai_conversation);
  area.field("Mutation", "delAiConversation", del_ai_conversation);
  area.field("Mutation", "setAiMessage", set_ai_message);
}

}  // namespace brisklane::domain::ai
