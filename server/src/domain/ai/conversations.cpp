/*
 * Reads and writes the AI conversation tables for the streaming path: who owns a conversation,
 * which recent history the provider sees, and the finished streamed answer. The answer is stored
 * with awaiting_client set to 1. That flag is what lets the client's later copy of the same
 * message be matched instead of stored a second time.
 */
#include "domain/ai/conversations.hpp"

#include <algorithm>

namespace brisklane::domain::ai {

namespace {

// The number of newest messages fetched for history. The question itself may be one of them.
constexpr std::size_t kHistoryMessages = 20;
// Byte budget for the history bodies (49152 bytes). The question is appended on top and does not
// count against it.
constexpr std::size_t kHistoryBytes = 48 * 1024;

}  // namespace

bool owns_conversation(store::Database& db, const std::string& user,
                       const std::string& conversation) {
  return db
      .query_one("SELECT 1 FROM conversations_ai WHERE id = ? AND user_id = ?",
                 {conversation, user})
      .has_value();
}

std::vector<ChatTurn> conversation_turns(store::Database& db, const std::string& conversation,
                                         const std::string& question) {
  // Newest first, so the byte budget keeps the latest messages. rowid DESC orders messages that
  // share a created_at value.
  auto rows = db.query(
      "SELECT body, type FROM messages_ai WHERE conversation_id = ? ORDER BY created_at DESC, "
      "rowid DESC LIMIT ?",
      {conversation, static_cast<std::int64_t>(kHistoryMessages)});
  // The client stores the question before it asks; it is then the newest message.
  if (!rows.empty() && store::text(rows.front(), "type") == "user" &&
      store::text(rows.front(), "body") == question)
    rows.erase(rows.begin());
  std::vector<ChatTurn> turns;
  std::size_t budget = kHistoryBytes;
  for (const auto& row : rows) {
    std::string body = store::text(row, "body");
    // The first message that does not fit ends the history, even if older, shorter ones would fit.
    // With 1000 bytes left and a 1200-byte body, nothing older is taken.
    if (body.size() > budget) break;
    budget -= body.size();
    turns.push_back({store::text(row, "type") == "ai" ? "assistant" : "user", std::move(body)});
  }
  // Rows were read newest first, but the provider needs oldest first.
  std::reverse(turns.begin(), turns.end());
  turns.push_back({"user", question});
  return turns;
}

void store_streamed_answer(store::Database& db, const std::string& conversation,
                           const std::string& answer) {
  std::string now = store::iso_now();
  db.transaction([&] {
    // The conversation may have been deleted while the answer streamed.
    if (!db.query_one("SELECT 1 FROM conversations_ai WHERE id = ?", {conversation})) return;
    db.execute(
        "INSERT INTO messages_ai (id, conversation_id, body, type, created_at, awaiting_client) "
        "VALUES (?, ?, ?, 'ai', ?, 1)",
        {store::new_id(), conversation, answer, now});
    db.execute("UPDATE conversations_ai SET last_message = ? WHERE id = ?", {now, conversation});
  });
}

std::string language_of(store::Database& db, const std::string& user) {
  auto row = db.query_one("SELECT language FROM users WHERE id = ?", {user});
  std::string language = row ? store::text(*row, "language") : "";
  // A missing user and an empty stored language both fall back to "en".
  return language.empty() ? "en" : language;
}

}  // namespace brisklane::domain::ai
