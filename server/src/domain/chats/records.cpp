/*
 * Reads chat data from the database and turns each row into a GraphQL record through the field
 * tables and records_from_rows/record_from_row. Private conversations share one statement that
 * callers finish with a WHERE clause, binding the viewer as ?1 and one more value as ?2. Message
 * reads share one column list. load_message and find_message both rebuild the message's chat from
 * its row with chat_of_row, and only load_message then checks may_read_chat. Replies, entities and
 * reactions are read by message id, earliest first.
 */
#include "domain/chats/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::chats {

namespace {

// Binds the viewer three times: the other person (name and picture), the unread count and the
// viewer's own membership.
const std::string kPrivatSelect =
    "SELECT p.id, COALESCE(p.name, (SELECT TRIM(COALESCE(u.firstname, '') || ' ' || "
    "COALESCE(u.lastname, '')) FROM privat_members o JOIN users u ON u.id = o.user_id WHERE "
    "o.privat_id = p.id AND o.user_id <> ?1 ORDER BY o.rowid LIMIT 1)) AS name, COALESCE(p.logo, "
    "(SELECT u.profile_img FROM privat_members o JOIN users u ON u.id = o.user_id WHERE "
    "o.privat_id = p.id AND o.user_id <> ?1 ORDER BY o.rowid LIMIT 1)) AS logo, p.last_message, "
    "COALESCE(pm.last_viewed, '1970-01-01T00:00:00.000Z') AS updated, p.created_at, (SELECT "
    "COUNT(*) FROM messages m WHERE m.privat_id = p.id AND m.parent_id IS NULL AND (m.author_id "
    "IS NULL OR m.author_id <> ?1) AND m.type NOT IN ('Activity', 'videoactivity') AND "
    "m.created_at > COALESCE(pm.last_viewed, '')) AS unread FROM privats p LEFT JOIN "
    "privat_members pm ON pm.privat_id = p.id AND pm.user_id = ?1 ";

// This is a plain C string, so each use wraps it in std::string before appending; it ends in a
// space so a WHERE clause can follow directly.
const char* const kMessageColumns =
    "SELECT id, author_id, project_id, task_id, privat_id, meetingroom_id, file_id, parent_id, "
    "body, type, created_at FROM messages ";

// The output names match the aliases in kPrivatSelect. unread counts top-level messages not
// written by the viewer, other than Activity and videoactivity ones, created after the viewer's
// last_viewed. A conversation never viewed compares with an empty string, so every such message
// counts.
constexpr RecordField kPrivatFields[] = {
    {"__typename", "Privat", field::Constant}, {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},       {"logo", "logo", field::TextOrNull},
    {"unread", "unread", field::Integer},      {"lastMessage", "last_message", field::TextOrNull},
    {"updated", "updated", field::TextOrNull},
};
// Rejects a table with a repeated output name at compile time.
static_assert(has_unique_names(kPrivatFields));

// parent_id feeds both parentId and _parent. The underscored members carry raw ids, which
// bind_resolvers turns into the linked author, project, task and other records.
constexpr RecordField kMessageFields[] = {
    {"__typename", "Message", field::Constant},
    {"id", "id", field::Text},
    {"body", "body", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"parentId", "parent_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_privat", "privat_id", field::TextOrNull},
    {"_meetingroom", "meetingroom_id", field::TextOrNull},
    {"_file", "file_id", field::TextOrNull},
    {"_parent", "parent_id", field::TextOrNull},
};
static_assert(has_unique_names(kMessageFields));

constexpr RecordField kEntityFields[] = {
    {"__typename", "Entity", field::Constant},
    {"id", "id", field::Text},
    {"type", "type", field::TextOrNull},
    {"idMention", "id_mention", field::TextOrNull},
    {"label", "label", field::TextOrNull},
    {"start", "start", field::Integer},
    {"end", "end", field::Integer},
};
static_assert(has_unique_names(kEntityFields));

constexpr RecordField kReactionFields[] = {
    {"__typename", "Reaction", field::Constant}, {"id", "id", field::Text},
    {"emoji", "emoji", field::TextOrNull},       {"createdAt", "created_at", field::TextOrNull},
    {"_user", "user_id", field::Text},           {"_message", "message_id", field::Text},
};
static_assert(has_unique_names(kReactionFields));

}  // namespace

// The LEFT JOIN keeps conversations the viewer is not in, so the pm.user_id test leaves only the
// viewer's own. A conversation with no message yet sorts by its creation time, and id breaks ties
// so the order stays stable.
json privats_of(store::Database& db, const std::string& user_id, const std::string& team_id) {
  return records_from_rows(
      kPrivatFields,
      db.query(kPrivatSelect + "WHERE p.team_id = ?2 AND pm.user_id IS NOT NULL ORDER BY "
                               "COALESCE(p.last_message, p.created_at) DESC, p.id",
               {user_id, team_id}));
}

std::optional<json> load_privat(store::Database& db, const std::string& id,
                                const std::string& viewer) {
  // The viewer fills ?1 and the conversation id fills ?2; an unknown id gives no row and so
  // nullopt.
  auto row = db.query_one(kPrivatSelect + "WHERE p.id = ?2", {viewer, id});
  if (!row) return std::nullopt;
  return record_from_row(kPrivatFields, *row);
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
  // skip becomes OFFSET and limit becomes LIMIT, so skip 20 with limit 20 returns the 21st to 40th
  // newest messages; rowid orders messages that share a created_at.
  return records_from_rows(kMessageFields,
                           db.query(std::string(kMessageColumns) + where +
                                        "ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
                                    {chat.id, limit, skip}));
}

std::optional<json> load_message(store::Database& db, const std::string& id,
                                 const std::string& viewer) {
  // A missing message, a row that names no chat, and a chat the viewer may not read all give the
  // same nullopt.
  auto row = db.query_one(std::string(kMessageColumns) + "WHERE id = ?", {id});
  if (!row) return std::nullopt;
  auto chat = chat_of_row(*row);
  if (!chat || !may_read_chat(db, viewer, *chat)) return std::nullopt;
  return record_from_row(kMessageFields, *row);
}

std::optional<StoredMessage> find_message(store::Database& db, const std::string& id) {
  auto row = db.query_one(std::string(kMessageColumns) + "WHERE id = ?", {id});
  if (!row) return std::nullopt;
  auto chat = chat_of_row(*row);
  if (!chat) return std::nullopt;
  // No permission check is made here; the caller decides from the author, type, parent and chat
  // what may change.
  return StoredMessage{id, store::text(*row, "author_id"), store::text(*row, "type"),
                       store::text(*row, "parent_id"), *chat};
}

json replies_of(store::Database& db, const std::string& message_id) {
  // Only direct replies are read, oldest first, so a thread reads top to bottom.
  return records_from_rows(
      kMessageFields,
      db.query(std::string(kMessageColumns) + "WHERE parent_id = ? ORDER BY created_at, rowid",
               {message_id}));
}

json entities_of(store::Database& db, const std::string& message_id) {
  // "end" is quoted because END is an SQL keyword; entities come in order of their start offset.
  return records_from_rows(
      kEntityFields,
      db.query(
          "SELECT id, type, id_mention, label, start, \"end\" FROM entities WHERE message_id = "
          "? ORDER BY start, rowid",
          {message_id}));
}

json reactions_of(store::Database& db, const std::string& message_id) {
  return records_from_rows(
      kReactionFields,
      db.query(
          "SELECT id, user_id, message_id, emoji, created_at FROM reactions WHERE message_id = ? "
          "ORDER BY created_at, rowid",
          {message_id}));
}

std::optional<json> load_reaction(store::Database& db, const std::string& id) {
  // Looks a reaction up by id alone, with no viewer; gives nullopt when no reaction has that id.
  auto row = db.query_one(
      "SELECT id, user_id, message_id, emoji, created_at FROM reactions WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return record_from_row(kReactionFields, *row);
}

}  // namespace brisklane::domain::chats
