/*
 * Turns meeting-room and video-call rows into GraphQL records through field tables, and holds the
 * queries that decide which rooms and live calls a user sees. Room queries share one SELECT that
 * left-joins the viewer's meetingroom_users row for last_viewed and computes an unread count.
 * Callers append a WHERE clause after it and bind the viewer twice first. Call loaders return rows
 * whoever asks.
 */
#include "domain/meetings/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::meetings {

namespace {

// The viewer is bound twice: for the unread count and the last-viewed time.
const std::string kRoomSelect =
    "SELECT r.id, r.team_id, r.project_id, r.name, r.author_id, r.last_message, r.updated, "
    "r.created_at, r.updated_at, u.last_viewed, (SELECT COUNT(*) FROM messages m WHERE "
    "m.meetingroom_id = r.id AND m.parent_id IS NULL AND (m.author_id IS NULL OR m.author_id "
    "<> ?) AND m.created_at > COALESCE(u.last_viewed, '')) AS unread FROM meetingrooms r LEFT "
    "JOIN meetingroom_users u ON u.meetingroom_id = r.id AND u.user_id = ? ";

// A room is visible to a user who has a meetingroom_users row or who belongs to the room's
// project. The fragment binds the user once more.
const char* const kVisibleRoom =
    "(u.user_id IS NOT NULL OR r.project_id IN (SELECT project_id FROM project_members WHERE "
    "user_id = ?))";

// Fields whose names start with an underscore carry ids that the resolvers link to other records.
constexpr RecordField kMeetingroomFields[] = {
    {"__typename", "Meetingroom", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"unread", "unread", field::Integer},
    {"lastMessage", "last_message", field::TextOrNull},
    {"updated", "updated", field::TextOrNull},
    {"lastviewed", "last_viewed", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"_team", "team_id", field::Text},
    {"_project", "project_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
};
static_assert(has_unique_names(kMeetingroomFields));

// _room is the call's Janus room number and may be NULL.
constexpr RecordField kVideocallFields[] = {
    {"__typename", "Videocall", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"_room", "room", field::IntegerOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"finishedAt", "finished_at", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_privat", "privat_id", field::TextOrNull},
    {"_meetingroom", "meetingroom_id", field::TextOrNull},
};
static_assert(has_unique_names(kVideocallFields));

}  // namespace

json videocall_from_row(const store::Row& row) {
  return record_from_row(kVideocallFields, row);
}

// The viewer argument is unused; the signature matches load_meetingroom.
std::optional<json> load_videocall(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM videocalls WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return videocall_from_row(*row);
}

json visible_meetingrooms(store::Database& db, const std::string& user_id,
                          const std::string& team_id) {
  // Placeholders bind in order: the viewer twice for kRoomSelect, then the team, then the viewer
  // for kVisibleRoom. Unread counts top-level messages not written by the viewer and newer than
  // last_viewed; with no last_viewed, every such message counts. Rooms sort by last message, else
  // updated, else creation time, with id breaking ties.
  return records_from_rows(
      kMeetingroomFields,
      db.query(kRoomSelect + "WHERE r.team_id = ? AND " + kVisibleRoom +
                   " ORDER BY COALESCE(r.last_message, r.updated, r.created_at) DESC, r.id",
               {user_id, user_id, team_id, user_id}));
}

std::optional<json> load_meetingroom(store::Database& db, const std::string& id,
                                     const std::string& viewer) {
  // Only the id is filtered, with no visibility check here; the viewer only shapes unread and
  // lastviewed.
  auto row = db.query_one(kRoomSelect + "WHERE r.id = ?", {viewer, viewer, id});
  if (!row) return std::nullopt;
  return record_from_row(kMeetingroomFields, *row);
}

// A call counts while finished_at is NULL and its chat matches the user: a space they belong to, a
// task in such a space, a private conversation they are in, or a room they joined or whose space
// they belong to. The user is bound five times after the team.
json live_videocalls(store::Database& db, const std::string& user_id, const std::string& team_id) {
  return records_from_rows(
      kVideocallFields,
      db.query("SELECT v.* FROM videocalls v WHERE v.team_id = ? AND v.finished_at IS NULL AND ("
               "v.project_id IN (SELECT project_id FROM project_members WHERE user_id = ?) OR "
               "v.task_id IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = "
               "t.project_id AND m.user_id = ?) OR v.privat_id IN (SELECT privat_id FROM "
               "privat_members WHERE user_id = ?) OR v.meetingroom_id IN (SELECT r.id FROM "
               "meetingrooms r WHERE EXISTS (SELECT 1 FROM meetingroom_users u WHERE "
               "u.meetingroom_id = r.id AND u.user_id = ?) OR r.project_id IN (SELECT project_id "
               "FROM project_members WHERE user_id = ?))) ORDER BY v.created_at DESC, v.id",
               {team_id, user_id, user_id, user_id, user_id, user_id}));
}

}  // namespace brisklane::domain::meetings
