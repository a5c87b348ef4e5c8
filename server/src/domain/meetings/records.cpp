#include "domain/meetings/records.hpp"

#include "domain/membership.hpp"

namespace brisklane::domain::meetings {

namespace {

// The viewer is bound twice: for the unread count and the last-viewed time.
const std::string kRoomSelect =
    "SELECT r.id, r.team_id, r.project_id, r.name, r.author_id, r.last_message, r.updated, "
    "r.created_at, r.updated_at, u.last_viewed, (SELECT COUNT(*) FROM messages m WHERE "
    "m.meetingroom_id = r.id AND m.parent_id IS NULL AND (m.author_id IS NULL OR m.author_id "
    "<> ?) AND m.created_at > COALESCE(u.last_viewed, '')) AS unread FROM meetingrooms r LEFT "
    "JOIN meetingroom_users u ON u.meetingroom_id = r.id AND u.user_id = ? ";

const char* const kVisibleRoom =
    "(u.user_id IS NOT NULL OR r.project_id IN (SELECT project_id FROM project_members WHERE "
    "user_id = ?))";

json room_from_row(const store::Row& row) {
  json r = json::object();
  r["__typename"] = "Meetingroom";
  r["id"] = store::text(row, "id");
  r["name"] = text_or_null(row, "name");
  r["unread"] = store::integer(row, "unread");
  r["lastMessage"] = text_or_null(row, "last_message");
  r["updated"] = text_or_null(row, "updated");
  r["lastviewed"] = text_or_null(row, "last_viewed");
  r["createdAt"] = text_or_null(row, "created_at");
  r["updatedAt"] = text_or_null(row, "updated_at");
  r["_team"] = store::text(row, "team_id");
  r["_project"] = text_or_null(row, "project_id");
  r["_author"] = text_or_null(row, "author_id");
  return r;
}

json videocall_from_row(const store::Row& row) {
  json v = json::object();
  v["__typename"] = "Videocall";
  v["id"] = store::text(row, "id");
  v["name"] = text_or_null(row, "name");
  // The meeting's media details are stored as the JSON the call provider returned.
  json meeting = stored_json_or(row, "meeting", nullptr);
  v["meeting"] = meeting.is_object() ? meeting : json(nullptr);
  v["createdAt"] = text_or_null(row, "created_at");
  v["updatedAt"] = text_or_null(row, "updated_at");
  v["finishedAt"] = text_or_null(row, "finished_at");
  v["_project"] = text_or_null(row, "project_id");
  v["_task"] = text_or_null(row, "task_id");
  v["_privat"] = text_or_null(row, "privat_id");
  v["_meetingroom"] = text_or_null(row, "meetingroom_id");
  return v;
}

}  // namespace

bool may_see_meetingroom(store::Database& db, const std::string& user_id,
                         const std::string& meetingroom_id) {
  return db
      .query_one(
          "SELECT 1 FROM meetingrooms r WHERE r.id = ? AND (EXISTS (SELECT 1 FROM "
          "meetingroom_users u WHERE u.meetingroom_id = r.id AND u.user_id = ?) OR EXISTS "
          "(SELECT 1 FROM project_members p WHERE p.project_id = r.project_id AND p.user_id = "
          "?))",
          {meetingroom_id, user_id, user_id})
      .has_value();
}

json visible_meetingrooms(store::Database& db, const std::string& user_id,
                          const std::string& team_id) {
  json rooms = json::array();
  for (const auto& row :
       db.query(kRoomSelect + "WHERE r.team_id = ? AND " + kVisibleRoom +
                    " ORDER BY COALESCE(r.last_message, r.updated, r.created_at) DESC, r.id",
                {user_id, user_id, team_id, user_id}))
    rooms.push_back(room_from_row(row));
  return rooms;
}

std::optional<json> load_meetingroom(store::Database& db, const std::string& id,
                                     const std::string& viewer) {
  auto row = db.query_one(kRoomSelect + "WHERE r.id = ?", {viewer, viewer, id});
  if (!row) return std::nullopt;
  return room_from_row(*row);
}

json live_videocalls(store::Database& db, const std::string& user_id, const std::string& team_id) {
  json calls = json::array();
  for (const auto& row :
       db.query("SELECT v.* FROM videocalls v WHERE v.team_id = ? AND v.finished_at IS NULL AND ("
                "v.project_id IN (SELECT project_id FROM project_members WHERE user_id = ?) OR "
                "v.task_id IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = "
                "t.project_id AND m.user_id = ?) OR v.privat_id IN (SELECT privat_id FROM "
                "privat_members WHERE user_id = ?) OR v.meetingroom_id IN (SELECT r.id FROM "
                "meetingrooms r WHERE EXISTS (SELECT 1 FROM meetingroom_users u WHERE "
                "u.meetingroom_id = r.id AND u.user_id = ?) OR r.project_id IN (SELECT project_id "
                "FROM project_members WHERE user_id = ?))) ORDER BY v.created_at DESC, v.id",
                {team_id, user_id, user_id, user_id, user_id, user_id}))
    calls.push_back(videocall_from_row(row));
  return calls;
}

}  // namespace brisklane::domain::meetings
