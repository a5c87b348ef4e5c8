/*
 * Gives the four chat kinds, project, task, privat and meetingroom, one interface: a ChatRef names
 * the kind and id, statements picks that kind's fixed SQL, and the public functions bind values to
 * it. chat_of_row recovers a ChatRef from a row by its first non-null owner column. may_read_chat
 * and personal_audience answer who may read a chat and who its personal audience is.
 * privat_between and create_privat find or make a two-member private chat within a team.
 */
#include "domain/chats/chat.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::chats {

namespace {

// One constant statement per chat kind keeps every column name out of composed text.
struct KindStatements {
  // Query returning the chat's team_id.
  const char* team;
  // Bound as time, id, time; the guard moves last_message forward only, so an older time never
  // overwrites a newer one.
  const char* touch;
  // Recomputes last_message from the remaining messages, leaving out the Activity and
  // videoactivity types; the result is NULL when none remain.
  const char* recount;
  // Bound as time, chat id, user id; it touches only an existing membership or follower row.
  const char* mark_viewed;
};

// The four statement sets are function-local statics, built once on first use.
const KindStatements& statements(ChatKind kind) {
  static const KindStatements project{
      "SELECT team_id FROM projects WHERE id = ?",
      "UPDATE projects SET last_message = ? WHERE id = ? AND (last_message IS NULL OR "
      "last_message < ?)",
      "UPDATE projects SET last_message = (SELECT MAX(created_at) FROM messages WHERE "
      "project_id = projects.id AND type NOT IN ('Activity', 'videoactivity')) WHERE id = ?",
      "UPDATE project_members SET last_viewed = ? WHERE project_id = ? AND user_id = ?"};
  // A task has no team of its own, so its team is read through its project.
  static const KindStatements task{
      "SELECT p.team_id FROM tasks t JOIN projects p ON p.id = t.project_id WHERE t.id = ?",
      "UPDATE tasks SET last_message = ? WHERE id = ? AND (last_message IS NULL OR "
      "last_message < ?)",
      "UPDATE tasks SET last_message = (SELECT MAX(created_at) FROM messages WHERE task_id = "
      "tasks.id AND type NOT IN ('Activity', 'videoactivity')) WHERE id = ?",
      "UPDATE task_followers SET last_viewed = ? WHERE task_id = ? AND user_id = ?"};
  static const KindStatements privat{
      "SELECT team_id FROM privats WHERE id = ?",
      "UPDATE privats SET last_message = ? WHERE id = ? AND (last_message IS NULL OR "
      "last_message < ?)",
      "UPDATE privats SET last_message = (SELECT MAX(created_at) FROM messages WHERE "
      "privat_id = privats.id AND type NOT IN ('Activity', 'videoactivity')) WHERE id = ?",
      "UPDATE privat_members SET last_viewed = ? WHERE privat_id = ? AND user_id = ?"};
  static const KindStatements meetingroom{
      "SELECT team_id FROM meetingrooms WHERE id = ?",
      "UPDATE meetingrooms SET last_message = ? WHERE id = ? AND (last_message IS NULL OR "
      "last_message < ?)",
      "UPDATE meetingrooms SET last_message = (SELECT MAX(created_at) FROM messages WHERE "
      "meetingroom_id = meetingrooms.id AND type NOT IN ('Activity', 'videoactivity')) WHERE "
      "id = ?",
      "UPDATE meetingroom_users SET last_viewed = ? WHERE meetingroom_id = ? AND user_id = ?"};
  switch (kind) {
    case ChatKind::Project:
      return project;
    case ChatKind::Task:
      return task;
    case ChatKind::Privat:
      return privat;
    case ChatKind::Meetingroom:
      return meetingroom;
  }
  // Reached only for a kind value outside the four enumerators; it falls back to the project
  // statements.
  return project;
}

std::vector<std::string> user_ids(store::Database& db, const char* sql,
                                  const store::Params& params) {
  std::vector<std::string> out;
  for (const auto& row : db.query(sql, params)) out.push_back(store::text(row, "user_id"));
  return out;
}

}  // namespace

// Columns are tried in a fixed order and the first non-null one wins, so a row with both
// project_id and task_id counts as a project chat.
std::optional<ChatRef> chat_of_row(const store::Row& row) {
  const std::pair<const char*, ChatKind> columns[] = {{"project_id", ChatKind::Project},
                                                      {"task_id", ChatKind::Task},
                                                      {"privat_id", ChatKind::Privat},
                                                      {"meetingroom_id", ChatKind::Meetingroom}};
  for (const auto& [column, kind] : columns)
    if (!store::is_null(row, column)) return ChatRef{kind, store::text(row, column)};
  return std::nullopt;
}

bool may_read_chat(store::Database& db, const std::string& user_id, const ChatRef& chat) {
  // An empty user id never reads, whatever the chat kind.
  if (user_id.empty()) return false;
  switch (chat.kind) {
    case ChatKind::Project:
      return is_project_member(db, user_id, chat.id);
    case ChatKind::Task:
      return may_see_task(db, user_id, chat.id);
    case ChatKind::Privat:
      return is_privat_member(db, user_id, chat.id);
    case ChatKind::Meetingroom:
      return may_see_meetingroom(db, user_id, chat.id);
  }
  return false;
}

std::optional<std::string> team_of_chat(store::Database& db, const ChatRef& chat) {
  auto row = db.query_one(statements(chat.kind).team, {chat.id});
  if (!row) return std::nullopt;
  return store::text(*row, "team_id");
}

void touch_chat(store::Database& db, const ChatRef& chat, const std::string& time) {
  db.execute(statements(chat.kind).touch, {time, chat.id, time});
}

void recount_last_message(store::Database& db, const ChatRef& chat) {
  db.execute(statements(chat.kind).recount, {chat.id});
}

bool mark_viewed(store::Database& db, const std::string& user_id, const ChatRef& chat,
                 const std::string& time) {
  // True only when a row was updated; a user with no membership row gets false and nothing is
  // written.
  return db.execute(statements(chat.kind).mark_viewed, {time, chat.id, user_id}) > 0;
}

std::vector<std::string> personal_audience(store::Database& db, const ChatRef& chat) {
  switch (chat.kind) {
    case ChatKind::Project:
      // Project chats have no personal audience; an empty list is returned.
      return {};
    case ChatKind::Privat:
      return user_ids(db, "SELECT user_id FROM privat_members WHERE privat_id = ?", {chat.id});
    case ChatKind::Task:
      // The task's project members who are its author, an assigned user or a follower; anyone
      // outside the project is left out, even if assigned.
      return user_ids(
          db,
          "SELECT m.user_id FROM tasks t JOIN project_members m ON m.project_id = t.project_id "
          "WHERE t.id = ? AND (m.user_id = t.author_id OR m.user_id IN (SELECT user_id FROM "
          "task_users WHERE task_id = t.id) OR m.user_id IN (SELECT user_id FROM task_followers "
          "WHERE task_id = t.id))",
          {chat.id});
    case ChatKind::Meetingroom:
      // The numbered ?1 uses the single parameter in both halves, and UNION drops users listed
      // both in the room and in its project.
      return user_ids(
          db,
          "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ?1 UNION SELECT "
          "m.user_id FROM meetingrooms r JOIN project_members m ON m.project_id = r.project_id "
          "WHERE r.id = ?1",
          {chat.id});
  }
  return {};
}

std::optional<std::string> privat_between(store::Database& db, const std::string& team_id,
                                          const std::string& a, const std::string& b) {
  // Only a chat with exactly these two members counts, and the oldest one is taken when several
  // exist.
  auto row = db.query_one(
      "SELECT p.id FROM privats p JOIN privat_members x ON x.privat_id = p.id AND x.user_id = ? "
      "JOIN privat_members y ON y.privat_id = p.id AND y.user_id = ? WHERE p.team_id = ? AND "
      "(SELECT COUNT(*) FROM privat_members c WHERE c.privat_id = p.id) = 2 ORDER BY "
      "p.created_at LIMIT 1",
      {a, b, team_id});
  if (!row) return std::nullopt;
  return store::text(*row, "id");
}

std::string create_privat(store::Database& db, const std::string& team_id,
                          const std::string& author, const std::string& other) {
  std::string id = store::new_id();
  std::string now = store::iso_now();
  // The author's membership gets last_viewed set to now; the other member's is left unset.
  db.execute("INSERT INTO privats (id, team_id, updated, created_at) VALUES (?, ?, ?, ?)",
             {id, team_id, now, now});
  db.execute("INSERT INTO privat_members (privat_id, user_id, last_viewed) VALUES (?, ?, ?)",
             {id, author, now});
  db.execute("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)", {id, other});
  return id;
}

}  // namespace brisklane::domain::chats
