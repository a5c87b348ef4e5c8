#include "domain/meetings/resolvers.hpp"

#include "domain/accounts/records.hpp"
#include "domain/chats/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"
#include "domain/record_columns.hpp"

namespace brisklane::domain::meetings {

using gql::ResolveInfo;
using reads::json;

namespace {

json get_meetingrooms(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  return visible_meetingrooms(caller.db, caller.id, *team);
}

json get_videocalls(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  return live_videocalls(caller.db, caller.id, *team);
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

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getMeetingrooms", get_meetingrooms);
  schema.resolve("Query", "getVideocalls", get_videocalls);

  reads::bind_project_reference(schema, "Meetingroom", "project", "_project");
  reads::bind_user_reference(schema, "Meetingroom", "author", "_author");
  reads::bind_reference(schema, "Meetingroom", "team", "_team",
                        [](store::Database& db, const std::string& id, const std::string&) {
                          return accounts::load_team(db, id);
                        });
  reads::bind_user_list(
      schema, "Meetingroom", "users",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'member'");
  reads::bind_user_list(
      schema, "Meetingroom", "invited",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND role = 'invited'");
  reads::bind_user_list(
      schema, "Meetingroom", "videousers",
      "SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ? AND in_call = 1");

  reads::bind_project_reference(schema, "Videocall", "project", "_project");
  reads::bind_task_reference(schema, "Videocall", "task", "_task");
  reads::bind_reference(schema, "Videocall", "privat", "_privat", chats::load_privat);
  reads::bind_reference(schema, "Videocall", "meetingroom", "_meetingroom", load_meetingroom);
  reads::bind_user_list(schema, "Videocall", "users",
                        "SELECT user_id FROM videocall_users WHERE videocall_id = ?");
  schema.resolve("Videocall", "attendee", videocall_attendee);
}

}  // namespace brisklane::domain::meetings
