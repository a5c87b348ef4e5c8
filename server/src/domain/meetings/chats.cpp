/*
 * Maps a chat reference (kind plus id) onto its videocalls column, its team, its name, who may
 * join it without asking and who hears its call events. chat_of_call builds a ChatRef from a call
 * row, and the other helpers each dispatch on the kind string. Tasks reach their team and audience
 * through their project, while meeting rooms and private conversations read team_id from their own
 * table.
 */
#include "domain/meetings/chats.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::meetings {

// Any other kind, even an unknown one, falls through to meetingroom_id.
std::string chat_column(const std::string& kind) {
  if (kind == "project") return "project_id";
  if (kind == "task") return "task_id";
  if (kind == "privat") return "privat_id";
  return "meetingroom_id";
}

ChatRef chat_of_call(const store::Row& call) {
  // The first non-empty chat column wins, in this order. A row with none set yields an empty
  // ChatRef, for which may_join_chat is false and chat_audience is empty.
  for (const char* kind : {"project", "task", "privat", "meetingroom"}) {
    std::string id = store::text(call, chat_column(kind));
    if (!id.empty()) return {kind, id};
  }
  return {};
}

std::optional<std::string> team_of_chat(store::Database& db, const ChatRef& chat) {
  if (chat.kind == "project") return team_of_project(db, chat.id);
  // A task's team is its project's team; a task whose project is not found gives none.
  if (chat.kind == "task") {
    auto project = project_of_task(db, chat.id);
    return project ? team_of_project(db, *project) : std::nullopt;
  }
  const char* table = chat.kind == "privat" ? "privats" : "meetingrooms";
  // Only the two kinds with their own team_id column go on; any other kind has no team.
  if (chat.kind != "privat" && chat.kind != "meetingroom") return std::nullopt;
  auto row = db.query_one(std::string("SELECT team_id FROM ") + table + " WHERE id = ?", {chat.id});
  if (!row) return std::nullopt;
  return store::text(*row, "team_id");
}

std::optional<std::string> name_of_chat(store::Database& db, const ChatRef& chat) {
  const char* sql = chat.kind == "project"  ? "SELECT name FROM projects WHERE id = ?"
                    : chat.kind == "task"   ? "SELECT name FROM tasks WHERE id = ?"
                    : chat.kind == "privat" ? "SELECT name FROM privats WHERE id = ?"
                                            : "SELECT name FROM meetingrooms WHERE id = ?";
  auto row = db.query_one(sql, {chat.id});
  // An empty name is treated like a missing row, so callers get none rather than an empty string.
  if (!row || store::text(*row, "name").empty()) return std::nullopt;
  return store::text(*row, "name");
}

// Each kind defers to its own membership rule. A meeting room also admits anyone in its team,
// which is how team members skip the guest lobby. An empty user id never joins.
bool may_join_chat(store::Database& db, const std::string& user_id, const ChatRef& chat) {
  if (user_id.empty()) return false;
  if (chat.kind == "project") return is_project_member(db, user_id, chat.id);
  if (chat.kind == "task") return may_see_task(db, user_id, chat.id);
  if (chat.kind == "privat") return is_privat_member(db, user_id, chat.id);
  if (chat.kind != "meetingroom") return false;
  if (may_see_meetingroom(db, user_id, chat.id)) return true;
  auto team = team_of_chat(db, chat);
  return team && is_team_member(db, user_id, *team);
}

std::vector<std::string> chat_audience(store::Database& db, const ChatRef& chat) {
  std::string sql;
  std::string id = chat.id;
  if (chat.kind == "project") {
    sql = "SELECT user_id FROM project_members WHERE project_id = ?";
  } else if (chat.kind == "task") {
    sql =
        "SELECT m.user_id FROM project_members m JOIN tasks t ON t.project_id = m.project_id "
        "WHERE t.id = ?";
  } else if (chat.kind == "privat") {
    sql = "SELECT user_id FROM privat_members WHERE privat_id = ?";
  } else {
    // A meeting room's audience is its team's members with invited = 0, so the bound id switches
    // from the room to the team.
    auto team = team_of_chat(db, chat);
    if (!team) return {};
    sql = "SELECT user_id FROM team_members WHERE team_id = ? AND invited = 0";
    id = *team;
  }
  std::vector<std::string> out;
  // Duplicates are not removed here; publish_call sorts and dedups after merging in the call's
  // participants.
  for (const auto& row : db.query(sql, {id})) out.push_back(store::text(row, "user_id"));
  return out;
}

// The text depends only on the kind, so the reply is the same whether the chat is missing or
// hidden from the caller.
std::string no_such_chat(const std::string& kind) {
  if (kind == "project") return "No such space";
  if (kind == "task") return "No such task";
  if (kind == "privat") return "No such conversation";
  return "No such meeting room";
}

}  // namespace brisklane::domain::meetings
