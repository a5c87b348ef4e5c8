#include "domain/ai/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/reads/arguments.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::ai {

using gql::ResolveInfo;
using reads::json;

namespace {

constexpr RecordField kConversationFields[] = {
    {"__typename", "ConversationAi", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"lastMessage", "last_message", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
};
static_assert(has_unique_names(kConversationFields));

constexpr RecordField kMessageFields[] = {
    {"__typename", "MessageAi", field::Constant},
    {"id", "id", field::Text},
    {"body", "body", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
};
static_assert(has_unique_names(kMessageFields));

// Conversations are private to the user who started them, in the team they were started in.
json get_ai_conversations(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  return records_from_rows(
      kConversationFields,
      caller.db.query(
          "SELECT id, name, type, last_message, created_at FROM conversations_ai WHERE user_id "
          "= ? AND team_id = ? ORDER BY COALESCE(last_message, created_at) DESC, rowid DESC",
          {caller.id, *team}));
}

json get_ai_messages(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  std::string conversation = reads::id_arg(info, "aiconversation").value_or("");
  if (!caller.db.query_one("SELECT 1 FROM conversations_ai WHERE id = ? AND user_id = ?",
                           {conversation, caller.id}))
    throw reads::not_found("No such conversation");
  return records_from_rows(
      kMessageFields,
      caller.db.query(
          "SELECT id, body, type, created_at FROM messages_ai WHERE conversation_id = ? ORDER "
          "BY created_at DESC, rowid DESC",
          {conversation}));
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getAiConversations", get_ai_conversations);
  schema.resolve("Query", "getAiMessages", get_ai_messages);
}

}  // namespace brisklane::domain::ai
