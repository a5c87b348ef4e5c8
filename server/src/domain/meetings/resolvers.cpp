#include "domain/meetings/resolvers.hpp"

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

// The caller's own join details for a call.
json videocall_attendee(const ResolveInfo& info) {
  auto& ctx = info.context<RequestContext>();
  if (!ctx.user_id || !info.parent.contains("id")) return nullptr;
  auto row = ctx.services->db.query_one(
      "SELECT attendee FROM videocall_users WHERE videocall_id = ? AND user_id = ?",
      {info.parent["id"].get<std::string>(), *ctx.user_id});
  if (!row) return nullptr;
  json attendee = stored_json_or(*row, "attendee", nullptr);
  return attendee.is_object() ? attendee : json(nullptr);
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getMeetingrooms", get_meetingrooms);
  area.field("Query", "getVideocalls", get_videocalls);

  area.reference("Meetingroom", "project", "_project", "Project");
  area.reference("Meetingroom", "author", "_author", "User");
  area.reference("Meetingroom", "team", "_team", "Team");
  area.user_list(
      "Meetingroom", "users",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'member'");
  area.user_list(
      "Meetingroom", "invited",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'invited'");
  area.user_list("Meetingroom", "videousers",
                 "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND in_call = 1");

  area.reference("Videocall", "project", "_project", "Project");
  area.reference("Videocall", "task", "_task", "Task");
  area.reference("Videocall", "privat", "_privat", "Privat");
  area.reference("Videocall", "meetingroom", "_meetingroom", "Meetingroom");
  area.user_list("Videocall", "users",
                 "SELECT user_id FROM videocall_users WHERE videocall_id = ?");
  area.field("Videocall", "attendee", videocall_attendee);

  area.provide("Meetingroom", load_meetingroom);
}

}  // namespace brisklane::domain::meetings
