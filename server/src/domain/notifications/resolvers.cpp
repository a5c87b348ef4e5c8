#include "domain/notifications/resolvers.hpp"

#include "domain/chats/records.hpp"
#include "domain/docs/records.hpp"
#include "domain/events/records.hpp"
#include "domain/files/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"

namespace brisklane::domain::notifications {

using gql::ResolveInfo;
using reads::json;

namespace {

constexpr std::int64_t kDefaultPage = 20;
constexpr std::int64_t kMaxPage = 200;

json notification_from_row(const store::Row& row) {
  json n = json::object();
  n["__typename"] = "Notification";
  n["id"] = store::text(row, "id");
  n["type"] = text_or_null(row, "type");
  n["description"] = text_or_null(row, "description");
  n["read"] = flag(row, "read");
  n["marked"] = flag(row, "marked");
  n["createdAt"] = text_or_null(row, "created_at");
  n["_author"] = text_or_null(row, "author_id");
  n["_project"] = text_or_null(row, "project_id");
  n["_privat"] = text_or_null(row, "privat_id");
  n["_meetingroom"] = text_or_null(row, "meetingroom_id");
  n["_task"] = text_or_null(row, "task_id");
  n["_file"] = text_or_null(row, "file_id");
  n["_doc"] = text_or_null(row, "wall_id");
  n["_event"] = text_or_null(row, "event_id");
  return n;
}

// The caller's own notifications in their current team, newest first; `first` is the page
// size and `after` the number already held.
json get_notifications(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto page = reads::page_arg(info, "first", "after", kDefaultPage, kMaxPage);
  store::Value project = store::nullable(reads::id_arg(info, "project"));
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  json list = json::array();
  for (const auto& row : caller.db.query(
           "SELECT * FROM notifications WHERE user_id = ? AND team_id = ? AND (? IS NULL OR "
           "project_id = ?) ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
           {caller.id, *team, project, project, page.limit, page.offset}))
    list.push_back(notification_from_row(row));
  return list;
}

}  // namespace

void bind_resolvers(gql::Schema& schema, SubscriptionRegistry&) {
  schema.resolve("Query", "getNotifications", get_notifications);
  reads::bind_user_reference(schema, "Notification", "author", "_author");
  reads::bind_project_reference(schema, "Notification", "project", "_project");
  reads::bind_reference(schema, "Notification", "privat", "_privat", chats::load_privat);
  reads::bind_reference(schema, "Notification", "meetingroom", "_meetingroom",
                        meetings::load_meetingroom);
  reads::bind_task_reference(schema, "Notification", "task", "_task");
  reads::bind_reference(schema, "Notification", "file", "_file", files::load_file);
  reads::bind_reference(schema, "Notification", "doc", "_doc", docs::load_wall);
  reads::bind_reference(schema, "Notification", "event", "_event", events::load_event);
}

}  // namespace brisklane::domain::notifications
