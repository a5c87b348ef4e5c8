#include "domain/notifications/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/resolver_kit.hpp"

namespace brisklane::domain::notifications {

using gql::ResolveInfo;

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
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto page = page_arg(info, "first", "after", kDefaultPage, kMaxPage);
  store::Value project = store::nullable(id_arg(info, "project"));
  auto team = current_team_of(db, me);
  if (!team) return json::array();
  return records_from_rows(
      kNotificationFields,
      db.query("SELECT * FROM notifications WHERE user_id = ? AND team_id = ? AND (? IS NULL OR "
               "project_id = ?) ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
               {me, *team, project, project, page.limit, page.offset}));
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getNotifications", get_notifications);
  area.reference("Notification", "author", "_author", "User");
  area.reference("Notification", "project", "_project", "Project");
  area.reference("Notification", "privat", "_privat", "Privat");
  area.reference("Notification", "meetingroom", "_meetingroom", "Meetingroom");
  area.reference("Notification", "task", "_task", "Task");
  area.reference("Notification", "file", "_file", "File");
  area.reference("Notification", "doc", "_doc", "Wall");
  area.reference("Notification", "event", "_event", "Event");
}

}  // namespace brisklane::domain::notifications
