#include "domain/notifications/resolvers.hpp"

#include "domain/chats/records.hpp"
#include "domain/docs/records.hpp"
#include "domain/events/records.hpp"
#include "domain/files/records.hpp"
#include "domain/meetings/records.hpp"
#include "domain/membership.hpp"
#include "domain/reads/references.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::notifications {

using gql::ResolveInfo;
using reads::json;

namespace {

constexpr std::int64_t kDefaultPage = 20;
constexpr std::int64_t kMaxPage = 200;

constexpr RecordField kNotificationFields[] = {
    {"__typename", "Notification", field::Constant},
    {"id", "id", field::Text},
    {"type", "type", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"read", "read", field::Flag},
    {"marked", "marked", field::Flag},
    {"createdAt", "created_at", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_privat", "privat_id", field::TextOrNull},
    {"_meetingroom", "meetingroom_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_file", "file_id", field::TextOrNull},
    {"_doc", "wall_id", field::TextOrNull},
    {"_event", "event_id", field::TextOrNull},
};
static_assert(has_unique_names(kNotificationFields));

// The caller's own notifications in their current team, newest first; `first` is the page
// size and `after` the number already held.
json get_notifications(const ResolveInfo& info) {
  auto caller = reads::caller_of(info);
  auto page = reads::page_arg(info, "first", "after", kDefaultPage, kMaxPage);
  store::Value project = store::nullable(reads::id_arg(info, "project"));
  auto team = current_team_of(caller.db, caller.id);
  if (!team) return json::array();
  return records_from_rows(
      kNotificationFields,
      caller.db.query(
          "SELECT * FROM notifications WHERE user_id = ? AND team_id = ? AND (? IS NULL OR "
          "project_id = ?) ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
          {caller.id, *team, project, project, page.limit, page.offset}));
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
