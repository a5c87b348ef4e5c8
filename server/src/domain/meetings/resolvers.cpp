/*
 * Binds the meeting-room and video-call part of the GraphQL schema: the caller's rooms and live
 * calls, a lookup of one room, a mutation opening a room for a space, and the call and guest
 * resolvers. Lists are scoped to the caller's current team and are empty without one. Underscored
 * record fields are linked to Project, User, Team, Task, Privat or Meetingroom records. User lists
 * come from meetingroom_users by role or in_call, and from videocall_users.
 */
#include "domain/meetings/resolvers.hpp"

#include "domain/meetings/calls.hpp"
#include "domain/meetings/chats.hpp"
#include "domain/meetings/guests.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/record_columns.hpp"

namespace brisklane::domain::meetings {

using gql::ResolveInfo;

namespace {

json get_meetingrooms(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  // A caller with no current team gets an empty list, not an error.
  if (!team) return json::array();
  return visible_meetingrooms(db, me, *team);
}

json get_videocalls(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  return live_videocalls(db, me, *team);
}

// Anyone with the address sees that the room exists (guests reach its lobby this way); only
// those who may join it see more than its id.
json get_meetingroom(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "meetingroom").value_or("");
  std::string viewer = ctx.user_id.value_or("");
  // A signed-out caller has an empty viewer, which may_join_chat refuses, so they fall through to
  // the bare record.
  if (may_join_chat(db, viewer, {"meetingroom", id})) {
    if (auto room = load_meetingroom(db, id, viewer)) return *room;
  }
  // A missing room throws, while an existing one the caller may not join comes back with only
  // __typename and id.
  if (!db.query_one("SELECT 1 FROM meetingrooms WHERE id = ?", {id}))
    throw forbidden("No such meeting room");
  return {{"__typename", "Meetingroom"}, {"id", id}};
}

// Opens a space's meeting room under the id the client made; asking again for the same room
// returns it.
json initiate_meetingroom(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string id = id_arg(info, "id").value_or("");
  std::string project = id_arg(info, "project").value_or("");
  // Membership of the space is checked before the id is looked at.
  if (!is_project_member(db, me, project)) throw forbidden("No such space");
  // For example, 'room42' passes, 'Room-1' fails on the capital and the dash, and an empty or
  // 41-character id fails on length.
  if (id.empty() || id.size() > 40 ||
      id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
    throw bad_input("A meeting room id is 1 to 40 lower-case letters and digits");
  // An id this space already uses returns that room unchanged, so repeating the call is harmless.
  // An id another space uses is refused.
  if (auto existing = db.query_one("SELECT project_id FROM meetingrooms WHERE id = ?", {id})) {
    if (store::text(*existing, "project_id") != project)
      throw bad_input("That meeting room id is taken");
    return *load_meetingroom(db, id, me);
  }
  auto team = team_of_project(db, project);
  auto author = db.query_one("SELECT firstname FROM users WHERE id = ?", {me});
  // Without a users row for the author, the name is just "Meeting with ".
  std::string name = "Meeting with " + (author ? store::text(*author, "firstname") : std::string());
  std::string now = store::iso_now();
  // The room and the author's member row are inserted in one transaction, so neither is kept
  // without the other.
  db.transaction([&] {
    db.execute(
        "INSERT INTO meetingrooms (id, team_id, project_id, name, author_id, updated, created_at, "
        "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {id, *team, project, name, me, now, now, now});
    db.execute(
        "INSERT INTO meetingroom_users (meetingroom_id, user_id, role) VALUES (?, ?, 'member')",
        {id, me});
  });
  return *load_meetingroom(db, id, me);
}

}  // namespace

// bind_calls and bind_guests register their own fields on the same area.
void bind_resolvers(Binder& area) {
  area.field("Query", "getMeetingrooms", get_meetingrooms);
  area.field("Query", "getVideocalls", get_videocalls);
  area.field("Query", "getMeetingroom", get_meetingroom);
  area.field("Mutation", "initiateMeetingroom", initiate_meetingroom);
  bind_calls(area);
  bind_guests(area);

  area.reference("Meetingroom", "project", "_project", "Project");
  area.reference("Meetingroom", "author", "_author", "User");
  area.reference("Meetingroom", "team", "_team", "Team");
  area.user_list(
      "Meetingroom", "users",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'member'");
  area.user_list(
      "Meetingroom", "invited",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'invited'");
  // videousers lists those marked in_call, which set_in_call keeps only for meeting rooms.
  area.user_list("Meetingroom", "videousers",
                 "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND in_call = 1");

  area.reference("Videocall", "project", "_project", "Project");
  area.reference("Videocall", "task", "_task", "Task");
  area.reference("Videocall", "privat", "_privat", "Privat");
  area.reference("Videocall", "meetingroom", "_meetingroom", "Meetingroom");
  area.user_list("Videocall", "users",
                 "SELECT user_id FROM videocall_users WHERE videocall_id = ?");

  // load_meetingroom also resolves Meetingroom records that other records link to, such as
  // Videocall.meetingroom.
  area.provide("Meetingroom", load_meetingroom);
}

}  // namespace brisklane::domain::meetings
