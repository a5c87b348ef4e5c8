/*
 * Decides whether a user may join a named room, and builds the grant that carries the room's key
 * and space. The name "temp" needs only a signed-in user. Any other name is tried as a document
 * id, then a task id, then a message id. The first lookup that finds a record the user may use
 * wins.
 */
#include "rooms/room_access.hpp"

#include "domain/chats/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::rooms {

namespace {

constexpr std::size_t kMaxRoomName = 64;

// Record ids are 24 hexadecimal digits or client-made cuids; anything else names no room.
bool plausible_id(std::string_view room) {
  if (room.empty() || room.size() > kMaxRoomName) return false;
  for (char c : room)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
          c == '_'))
      return false;
  return true;
}

std::optional<RoomGrant> document_room(store::Database& db, const std::string& user,
                                       const std::string& id) {
  auto row = db.query_one("SELECT project_id, author_id FROM walls WHERE id = ?", {id});
  if (!row) return std::nullopt;
  RoomGrant grant{RoomKind::Document, id, "doc:" + id, store::text(*row, "project_id")};
  // A document outside any space is its author's alone.
  bool allowed = grant.space_id.empty() ? store::text(*row, "author_id") == user
                                        : domain::is_project_member(db, user, grant.space_id);
  if (!allowed) return std::nullopt;
  return grant;
}

std::optional<RoomGrant> task_room(store::Database& db, const std::string& user,
                                   const std::string& id) {
  auto row = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {id});
  if (!row) return std::nullopt;
  RoomGrant grant{RoomKind::Task, id, "task:" + id, store::text(*row, "project_id")};
  if (!domain::is_project_member(db, user, grant.space_id)) return std::nullopt;
  return grant;
}

std::optional<RoomGrant> message_room(store::Database& db, const std::string& user,
                                      const std::string& id) {
  auto row = db.query_one(
      "SELECT m.project_id, m.privat_id, m.meetingroom_id, t.project_id AS task_project FROM "
      "messages m LEFT JOIN tasks t ON t.id = m.task_id WHERE m.id = ?",
      {id});
  if (!row) return std::nullopt;
  RoomGrant grant{RoomKind::Message, id, "message:" + id, {}};
  bool allowed = false;
  // A message belongs to the first of these that is set: its own project, its task's project, a
  // private chat, or a meeting room. Only the project cases set `space_id`, so private and
  // meeting-room grants carry no space.
  if (auto project = store::optional_text(*row, "project_id")) {
    grant.space_id = *project;
    allowed = domain::is_project_member(db, user, *project);
  } else if (auto project_of_task = store::optional_text(*row, "task_project")) {
    grant.space_id = *project_of_task;
    allowed = domain::is_project_member(db, user, *project_of_task);
  } else if (auto privat = store::optional_text(*row, "privat_id")) {
    allowed = domain::is_privat_member(db, user, *privat);
  } else if (auto meetingroom = store::optional_text(*row, "meetingroom_id")) {
    // A message with none of the four set stays refused.
    allowed = domain::may_see_meetingroom(db, user, *meetingroom);
  }
  if (!allowed) return std::nullopt;
  return grant;
}

}  // namespace

std::optional<RoomGrant> grant_room(store::Database& db, const std::string& user_id,
                                    std::string_view room) {
  if (user_id.empty()) return std::nullopt;
  // Each user gets a scratch key of their own; user "u1" always gets "temp:u1", so two users never
  // share a temp room.
  if (room == "temp") return RoomGrant{RoomKind::Temp, {}, "temp:" + user_id, {}};
  if (!plausible_id(room)) return std::nullopt;
  const std::string id(room);
  // A document that is missing or refused falls through to the task and message lookups with the
  // same id.
  if (auto grant = document_room(db, user_id, id)) return grant;
  if (auto grant = task_room(db, user_id, id)) return grant;
  return message_room(db, user_id, id);
}

}  // namespace brisklane::rooms
