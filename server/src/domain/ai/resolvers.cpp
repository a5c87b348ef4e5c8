#include "domain/ai/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::ai {

using gql::ResolveInfo;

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
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  if (!team) return json::array();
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
  std::string conversation = id_arg(info, "aiconversation").value_or("");
  if (!db.query_one("SELECT 1 FROM conversations_ai WHERE id = ? AND user_id = ?",
                    {conversation, me}))
    throw forbidden("No such conversation");
  return records_from_rows(
      kMessageFields,
      db.query("SELECT id, body, type, created_at FROM messages_ai WHERE conversation_id = ? ORDER "
               "BY created_at DESC, rowid DESC",
               {conversation}));
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getAiConversations", get_ai_conversations);
  area.field("Query", "getAiMessages", get_ai_messages);
}

}  // namespace brisklane::domain::ai
