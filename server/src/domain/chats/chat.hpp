// Include as "domain/chats/chat.hpp"; part of brisklane_domain_chats.
// A chat is the conversation of a space, a task, a private conversation or a meeting room.
// Who may read it, which team it belongs to, and the per-user and per-chat times kept for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace brisklane::domain::chats {

// Which chat a message belongs to: the column that names it and the chat's id.
enum class ChatKind { Project, Task, Privat, Meetingroom };
struct ChatRef {
  ChatKind kind;
  std::string id;
};

// The chat a stored message row (with project_id, task_id, privat_id, meetingroom_id) names.
std::optional<ChatRef> chat_of_row(const store::Row& row);

bool may_read_chat(store::Database& db, const std::string& user_id, const ChatRef& chat);
std::optional<std::string> team_of_chat(store::Database& db, const ChatRef& chat);

// The chat's latest message time moves to `time` (never backwards).
void touch_chat(store::Database& db, const ChatRef& chat, const std::string& time);
// After a deletion: the time of the newest message left, or none.
void recount_last_message(store::Database& db, const ChatRef& chat);

// Records that the user has seen the chat up to `time`. Space and private chats keep this on
// the membership; task and meeting-room chats only for their followers and listed users, so
// that viewing never makes anyone a follower. Returns whether a time was kept.
bool mark_viewed(store::Database& db, const std::string& user_id, const ChatRef& chat,
                 const std::string& time);

// Users who get a chat's live events one by one: the two people of a private chat, a task's
// author, assignees and followers who still see the task, a meeting room's listed users. A
// space's chat goes to its members as one space-wide event instead (empty here).
std::vector<std::string> personal_audience(store::Database& db, const ChatRef& chat);

// The private conversation of exactly these two users in the team, if there is one.
std::optional<std::string> privat_between(store::Database& db, const std::string& team_id,
                                          const std::string& a, const std::string& b);
// Makes it: both users are members; the author has seen it as it starts.
std::string create_privat(store::Database& db, const std::string& team_id,
                          const std::string& author, const std::string& other);

}  // namespace brisklane::domain::chats
