#include "domain/chats/records.hpp"

namespace brisklane::domain::chats {

namespace {

const std::string kPrivatSelect =
    "SELECT p.id, p.name, p.logo, p.last_message, p.updated, p.created_at, (SELECT COUNT(*) "
    "FROM messages m WHERE m.privat_id = p.id AND m.parent_id IS NULL AND (m.author_id IS NULL "
    "OR m.author_id <> ?) AND m.created_at > COALESCE(pm.last_viewed, '')) AS unread FROM "
    "privats p LEFT JOIN privat_members pm ON pm.privat_id = p.id AND pm.user_id = ? ";

const char* const kMessageColumns =
    "SELECT id, author_id, project_id, task_id, privat_id, meetingroom_id, file_id, parent_id, "
    "body, type, created_at FROM messages ";

json privat_from_row(const store::Row& row) {
  json p = json::object();
  p["__typename"] = "Privat";
  p["id"] = store::text(row, "id");
  p["name"] = text_or_null(row, "name");
  p["logo"] = text_or_null(row, "logo");
  p["unread"] = store::integer(row, "unread");
  p["lastMessage"] = text_or_null(row, "last_message");
  p["updated"] = text_or_null(row, "updated");
  return p;
}

json message_from_row(const store::Row& row) {
  json m = json::object();
  m["__typename"] = "Message";
  m["id"] = store::text(row, "id");
  m["body"] = text_or_null(row, "body");
  m["type"] = text_or_null(row, "type");
  m["createdAt"] = text_or_null(row, "created_at");
  m["parentId"] = text_or_null(row, "parent_id");
  m["_author"] = text_or_null(row, "author_id");
  m["_project"] = text_or_null(row, "project_id");
  m["_task"] = text_or_null(row, "task_id");
  m["_privat"] = text_or_null(row, "privat_id");
  m["_meetingroom"] = text_or_null(row, "meetingroom_id");
  m["_file"] = text_or_null(row, "file_id");
  m["_parent"] = text_or_null(row, "parent_id");
  return m;
}

}  // namespace

bool is_privat_member(store::Database& db, const std::string& user_id,
                      const std::string& privat_id) {
  return db
      .query_one("SELECT 1 FROM privat_members WHERE privat_id = ? AND user_id = ?",
                 {privat_id, user_id})
      .has_value();
}

json privats_of(store::Database& db, const std::string& user_id, const std::string& team_id) {
  json list = json::array();
  for (const auto& row :
       db.query(kPrivatSelect + "WHERE p.team_id = ? AND pm.user_id IS NOT NULL ORDER BY "
                                "COALESCE(p.last_message, p.updated, p.created_at) DESC, p.id",
                {user_id, user_id, team_id}))
    list.push_back(privat_from_row(row));
  return list;
}

std::optional<json> load_privat(store::Database& db, const std::string& id,
                                const std::string& viewer) {
  auto row = db.query_one(kPrivatSelect + "WHERE p.id = ?", {viewer, viewer, id});
  if (!row) return std::nullopt;
  return privat_from_row(*row);
}

json messages_of(store::Database& db, const ChatRef& chat, std::int64_t skip, std::int64_t limit) {
  // One constant statement per chat column keeps the column name out of any composed text.
  const char* where = nullptr;
  switch (chat.kind) {
    case ChatKind::Project:
      where = "WHERE project_id = ? ";
      break;
    case ChatKind::Task:
      where = "WHERE task_id = ? ";
      break;
    case ChatKind::Privat:
      where = "WHERE privat_id = ? ";
      break;
    case ChatKind::Meetingroom:
      where = "WHERE meetingroom_id = ? ";
      break;
  }
  json list = json::array();
  for (const auto& row : db.query(std::string(kMessageColumns) + where +
                                      "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
                                  {chat.id, limit, skip}))
    list.push_back(message_from_row(row));
  return list;
}

std::optional<json> load_message(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one(std::string(kMessageColumns) + "WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return message_from_row(*row);
}

json replies_of(store::Database& db, const std::string& message_id) {
  json list = json::array();
  for (const auto& row :
       db.query(std::string(kMessageColumns) + "WHERE parent_id = ? ORDER BY created_at, rowid",
                {message_id}))
    list.push_back(message_from_row(row));
  return list;
}

json entities_of(store::Database& db, const std::string& message_id) {
  json list = json::array();
  for (const auto& row : db.query(
           "SELECT id, type, id_mention, label, start, \"end\" FROM entities WHERE message_id = "
           "? ORDER BY start, rowid",
           {message_id})) {
    list.push_back({{"__typename", "Entity"},
                    {"id", store::text(row, "id")},
                    {"type", text_or_null(row, "type")},
                    {"idMention", text_or_null(row, "id_mention")},
                    {"label", text_or_null(row, "label")},
                    {"start", store::integer(row, "start")},
                    {"end", store::integer(row, "end")}});
  }
  return list;
}

json reactions_of(store::Database& db, const std::string& message_id) {
  json list = json::array();
  for (const auto& row : db.query(
           "SELECT id, user_id, emoji, created_at FROM reactions WHERE message_id = ? ORDER BY "
           "created_at, rowid",
           {message_id})) {
    list.push_back({{"__typename", "Reaction"},
                    {"id", store::text(row, "id")},
                    {"emoji", text_or_null(row, "emoji")},
                    {"createdAt", text_or_null(row, "created_at")},
                    {"_user", store::text(row, "user_id")},
                    {"_message", message_id}});
  }
  return list;
}

}  // namespace brisklane::domain::chats
