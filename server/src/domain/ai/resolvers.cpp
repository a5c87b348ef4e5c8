#include "domain/ai/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/reads/arguments.hpp"

namespace brisklane::domain::ai {

using gql::ResolveInfo;
using reads::json;

namespace {

// Conversations are private to the user who started them, in the team they were started in.
json get_ai_conversations(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  json list = json::array();
  for (const auto& row : caller.db.query(
           "SELECT id, name, type, last_message, created_at FROM conversations_ai WHERE user_id "
           "= ? AND team_id = ? ORDER BY COALESCE(last_message, created_at) DESC, rowid DESC",
           {caller.id, *team})) {
    list.push_back({{"__typename", "ConversationAi"},
                    {"id", store::text(row, "id")},
                    {"name", text_or_null(row, "name")},
                    {"type", text_or_null(row, "type")},
                    {"lastMessage", text_or_null(row, "last_message")},
                    {"createdAt", text_or_null(row, "created_at")}});
  }
  return list;
}

json get_ai_messages(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  std::string conversation = reads::id_arg(info, "aiconversation").value_or("");
  if (!caller.db.query_one("SELECT 1 FROM conversations_ai WHERE id = ? AND user_id = ?",
                           {conversation, caller.id}))
    throw reads::not_found("No such conversation");
  json list = json::array();
  for (const auto& row : caller.db.query(
           "SELECT id, body, type, created_at FROM messages_ai WHERE conversation_id = ? ORDER "
           "BY created_at DESC, rowid DESC",
           {conversation})) {
    list.push_back({{"__typename", "MessageAi"},
                    {"id", store::text(row, "id")},
                    {"body", text_or_null(row, "body")},
                    {"type", text_or_null(row, "type")},
                    {"createdAt", text_or_null(row, "created_at")}});
  }
  return list;
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getAiConversations", get_ai_conversations);
  schema.resolve("Query", "getAiMessages", get_ai_messages);
}

}  // namespace brisklane::domain::ai
