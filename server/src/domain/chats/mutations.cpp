#include "domain/chats/mutations.hpp"

#include <cctype>

#include "domain/chats/mention_notices.hpp"
#include "domain/chats/message_body.hpp"
#include "domain/chats/publish.hpp"
#include "domain/chats/records.hpp"
#include "domain/membership.hpp"
#include "input/json_text.hpp"

namespace brisklane::domain::chats {

using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxClientIdLength = 64;
constexpr std::size_t kMaxEmojiBytes = 32;

// Records of other teams and records that do not exist answer alike.
const char* const kNoChat = "No such chat";
const char* const kNoMessage = "No such message";

bool client_id_ok(const std::string& id) {
  if (id.empty() || id.size() > kMaxClientIdLength) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  return true;
}

// The one chat named among the arguments; none when none is named.
std::optional<ChatRef> named_chat(const ResolveInfo& info, const char* too_many) {
  std::optional<ChatRef> chat;
  int named = 0;
  const std::pair<const char*, ChatKind> kinds[] = {{"privat", ChatKind::Privat},
                                                    {"task", ChatKind::Task},
                                                    {"project", ChatKind::Project},
                                                    {"meetingroom", ChatKind::Meetingroom}};
  for (const auto& [name, kind] : kinds)
    if (auto id = id_arg(info, name)) {
      ++named;
      if (!chat) chat = ChatRef{kind, *id};
    }
  if (named > 1) throw bad_input(too_many);
  return chat;
}

// A private conversation named by its id, or by the id of the team member the caller writes
// to: the first message to someone starts the conversation.
ChatRef private_chat(const ResolveInfo& info, const std::string& me, const std::string& id,
                     bool& created) {
  auto& db = db_of(info);
  if (is_privat_member(db, me, id)) return ChatRef{ChatKind::Privat, id};
  auto team = current_team_of(db, me);
  if (!team || id == me || !is_team_member(db, id, *team)) throw forbidden(kNoChat);
  if (auto existing = privat_between(db, *team, me, id))
    return ChatRef{ChatKind::Privat, *existing};
  created = true;
  return ChatRef{ChatKind::Privat, create_privat(db, *team, me, id)};
}

// An attachment is a stored file of the same team that the sender uploaded or that already
// belongs to this chat.
void check_attachment(store::Database& db, const std::string& me, const std::string& team,
                      const ChatRef& chat, const std::string& file) {
  auto row = db.query_one(
      "SELECT author_id, project_id, task_id, privat_id, meetingroom_id FROM files WHERE id = ? "
      "AND team_id = ?",
      {file, team});
  bool ok = row && (store::text(*row, "author_id") == me || [&] {
              auto owner = chat_of_row(*row);
              return owner && owner->kind == chat.kind && owner->id == chat.id;
            }());
  if (!ok) throw bad_input("No such file to attach");
}

// Replies hang under the first message of their thread, in the same chat.
std::string thread_root(store::Database& db, const ChatRef& chat, const std::string& parent) {
  auto stored = find_message(db, parent);
  if (!stored || stored->chat.kind != chat.kind || stored->chat.id != chat.id)
    throw bad_input("The message replied to is not in this chat");
  return stored->parent_id.empty() ? stored->id : stored->parent_id;
}

void store_mentions(store::Database& db, const std::string& message,
                    const std::vector<Mention>& mentions) {
  for (const auto& m : mentions)
    db.execute(
        "INSERT INTO entities (id, message_id, type, id_mention, label, start, \"end\") VALUES "
        "(?, ?, ?, ?, ?, ?, ?)",
        {store::new_id(), message, m.type, m.id_mention, m.label, m.start, m.end});
}

json message_for(const ResolveInfo& info, const std::string& id) {
  auto record = load_message(db_of(info), id, caller_of(info));
  if (!record) throw forbidden(kNoMessage);
  return std::move(*record);
}

// The caller's own message, or the same refusal as for one that does not exist.
StoredMessage own_message(const ResolveInfo& info, const std::string& me) {
  auto stored = find_message(db_of(info), text_arg(info, "id"));
  if (!stored || !may_read_chat(db_of(info), me, stored->chat)) throw forbidden(kNoMessage);
  if (stored->author_id != me) throw forbidden("Only the author may change this message");
  return *stored;
}

}  // namespace

json set_message(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = caller_of(info);

  std::string type = given(info, "type") ? text_arg(info, "type") : "text";
  if (!is_sendable_type(type)) throw bad_input("Unknown message type");
  std::string body = checked_body(type, text_arg(info, "body"));
  auto mentions = checked_mentions(info.args.value("entities", json()));
  std::string id = id_arg(info, "id").value_or(store::new_id());
  if (!client_id_ok(id)) throw bad_input("A message id holds letters, digits and dashes only");
  auto file = id_arg(info, "file");
  if (type == "file" && !file) throw bad_input("A file message needs its file");

  auto named = named_chat(info, "A message goes to exactly one chat");
  if (!named) throw bad_input("Choose a chat for the message");
  bool created_privat = false;
  ChatRef chat = *named;
  std::string now = store::iso_now();
  db.transaction([&] {
    if (chat.kind == ChatKind::Privat)
      chat = private_chat(info, me, chat.id, created_privat);
    else if (!may_read_chat(db, me, chat))
      throw forbidden(kNoChat);
    auto team = team_of_chat(db, chat);
    if (!team) throw forbidden(kNoChat);
    if (db.query_one("SELECT 1 FROM messages WHERE id = ?", {id}))
      throw bad_input("A message with this id already exists");
    if (file) check_attachment(db, me, *team, chat, *file);
    std::optional<std::string> parent;
    if (auto p = id_arg(info, "parentId")) parent = thread_root(db, chat, *p);

    const char* insert = nullptr;
    switch (chat.kind) {
      case ChatKind::Project:
        insert =
            "INSERT INTO messages (id, team_id, author_id, project_id, file_id, parent_id, body, "
            "type, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        break;
      case ChatKind::Task:
        insert =
            "INSERT INTO messages (id, team_id, author_id, task_id, file_id, parent_id, body, "
            "type, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        break;
      case ChatKind::Privat:
        insert =
            "INSERT INTO messages (id, team_id, author_id, privat_id, file_id, parent_id, body, "
            "type, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        break;
      case ChatKind::Meetingroom:
        insert =
            "INSERT INTO messages (id, team_id, author_id, meetingroom_id, file_id, parent_id, "
            "body, type, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        break;
    }
    db.execute(insert, {id, *team, me, chat.id, store::nullable(file), store::nullable(parent),
                        body, type, now});
    store_mentions(db, id, mentions);
    touch_chat(db, chat, now);
    // Writing in a task's chat is taking part in it: the task joins the writer's chat list.
    if (chat.kind == ChatKind::Task)
      db.execute(
          "INSERT INTO task_followers (task_id, user_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
          {chat.id, me});
    // The sender has read their own chat up to their message.
    mark_viewed(db, me, chat, now);
  });

  json record = message_for(info, id);
  publish_to_chat(*ctx.services, chat, "subMessage", record);
  // After the message: a new conversation arrives already counting it, and a client that files
  // the message first has no conversation yet to count it in twice.
  if (created_privat) publish_privat(*ctx.services, chat.id);
  notify_mentioned(*ctx.services, me, chat, mentions);
  return record;
}

json edi_message(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = caller_of(info);
  StoredMessage stored = own_message(info, me);
  if (stored.type != "text" && stored.type != "file")
    throw forbidden("Only the author may change this message");
  if (!given(info, "body")) return message_for(info, stored.id);
  std::string body = checked_body(stored.type, text_arg(info, "body"));
  db.transaction([&] {
    db.execute("UPDATE messages SET body = ? WHERE id = ?", {body, stored.id});
    // Mentions are spans of the text: a new text has new spans, read from the document.
    if (stored.type == "text") {
      db.execute("DELETE FROM entities WHERE message_id = ?", {stored.id});
      auto parsed = input::parse_json<json>(body);
      store_mentions(db, stored.id, plain_text_of(parsed.value).mentions);
    }
  });
  json record = message_for(info, stored.id);
  publish_to_chat(*ctx.services, stored.chat, "subMessage", record);
  return record;
}

json del_message(const ResolveInfo& info) {
  auto& db = db_of(info);
  const std::string& me = caller_of(info);
  StoredMessage stored = own_message(info, me);
  json record = message_for(info, stored.id);
  db.transaction([&] {
    db.execute("DELETE FROM messages WHERE id = ?", {stored.id});
    recount_last_message(db, stored.chat);
  });
  return record;
}

json set_reaction(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = caller_of(info);
  std::string message = text_arg(info, "messageId");
  auto stored = find_message(db, message);
  if (!stored || !may_read_chat(db, me, stored->chat)) throw forbidden(kNoMessage);
  std::string emoji = bounded_text(text_arg(info, "emoji"), "The reaction", kMaxEmojiBytes);

  // One reaction per person and emoji: a second click while the first is on its way is the
  // same reaction, and is not announced again.
  std::string id = store::new_id();
  bool added = db.execute(
                   "INSERT INTO reactions (id, message_id, user_id, emoji, created_at) VALUES "
                   "(?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                   {id, message, me, emoji, store::iso_now()}) > 0;
  if (!added) {
    auto row =
        db.query_one("SELECT id FROM reactions WHERE message_id = ? AND user_id = ? AND emoji = ?",
                     {message, me, emoji});
    if (!row) throw forbidden(kNoMessage);
    return *load_reaction(db, store::text(*row, "id"));
  }
  json record = *load_reaction(db, id);
  publish_to_chat(*ctx.services, stored->chat, "subReaction", record);
  return record;
}

json del_reaction(const ResolveInfo& info) {
  auto& db = db_of(info);
  const std::string& me = caller_of(info);
  std::string id = text_arg(info, "id");
  auto row = db.query_one("SELECT user_id FROM reactions WHERE id = ?", {id});
  if (!row || store::text(*row, "user_id") != me) throw forbidden("No such reaction");
  json record = *load_reaction(db, id);
  db.execute("DELETE FROM reactions WHERE id = ?", {id});
  return record;
}

json last_viewed(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = caller_of(info);
  auto chat = named_chat(info, "Mark one chat at a time as read");
  if (!chat) throw bad_input("Choose a chat to mark as read");
  if (!may_read_chat(db, me, *chat)) throw forbidden(kNoChat);
  bool kept = mark_viewed(db, me, *chat, store::iso_now());
  // The reader's other devices clear the conversation's unread mark too.
  if (kept && chat->kind == ChatKind::Privat) publish_privat(*ctx.services, chat->id, me);
  return true;
}

}  // namespace brisklane::domain::chats
