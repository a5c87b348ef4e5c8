/*
 * Sends a "mentions" notice to each user mentioned in a new chat message who may read that chat.
 * The wording uses the chat's name when it has one. chat_name picks the table from the chat kind.
 * notify_mentioned looks up the team once, then builds one notice per distinct readable user and
 * sets the notice field that matches the chat kind.
 */
#include "domain/chats/mention_notices.hpp"

#include <set>

#include "domain/notices/notices.hpp"

namespace brisklane::domain::chats {

namespace {

// The chat's name as people know it: the space, the task or the room; private chats have none.
std::string chat_name(store::Database& db, const ChatRef& chat) {
  const char* sql = nullptr;
  switch (chat.kind) {
    case ChatKind::Project:
      sql = "SELECT name FROM projects WHERE id = ?";
      break;
    case ChatKind::Task:
      sql = "SELECT name FROM tasks WHERE id = ?";
      break;
    case ChatKind::Meetingroom:
      sql = "SELECT name FROM meetingrooms WHERE id = ?";
      break;
    case ChatKind::Privat:
      return "";
  }
  // A missing row gives an empty name, so the description falls back to the generic wording.
  auto row = db.query_one(sql, {chat.id});
  return row ? store::text(*row, "name") : "";
}

}  // namespace

void notify_mentioned(const Services& s, const std::string& author, const ChatRef& chat,
                      const std::vector<Mention>& mentions) {
  std::set<std::string> told;
  auto team = team_of_chat(s.db, chat);
  // A chat with no team gets no notices at all.
  if (!team) return;
  std::string name = chat_name(s.db, chat);
  std::string description =
      name.empty() ? "Mentioned you in a message" : "Mentioned you in " + name;
  for (const auto& m : mentions) {
    // Only user mentions are told, and a false from insert() skips a repeated id: mentions [A, A,
    // task T] give one notice, to A.
    if (m.type != "user" || !told.insert(m.id_mention).second) continue;
    if (!may_read_chat(s.db, m.id_mention, chat)) continue;
    notices::Notice n{.recipient = m.id_mention,
                      .author = author,
                      .team = *team,
                      .type = "mentions",
                      .option = "direct-message",
                      .description = description};
    switch (chat.kind) {
      case ChatKind::Project:
        n.project = chat.id;
        break;
      case ChatKind::Task:
        n.task = chat.id;
        break;
      case ChatKind::Privat:
        n.privat = chat.id;
        break;
      case ChatKind::Meetingroom:
        n.meetingroom = chat.id;
        break;
    }
    // A task's notice also names the task's space, when the task row is found.
    if (chat.kind == ChatKind::Task)
      if (auto row = s.db.query_one("SELECT project_id FROM tasks WHERE id = ?", {chat.id}))
        n.project = store::text(*row, "project_id");
    notices::notify(s, n);
  }
}

}  // namespace brisklane::domain::chats
