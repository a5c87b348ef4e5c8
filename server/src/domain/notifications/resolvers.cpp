#include "domain/notifications/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/notices/notices.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::notifications {

using gql::ResolveInfo;

namespace {

constexpr std::int64_t kDefaultPage = 20;
constexpr std::int64_t kMaxPage = 200;
constexpr const char* kNoNotification = "No such notification";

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
      notices::kNotificationRecord,
      db.query("SELECT * FROM notifications WHERE user_id = ? AND team_id = ? AND (? IS NULL OR "
               "project_id = ?) ORDER BY created_at DESC, rowid DESC LIMIT ? OFFSET ?",
               {me, *team, project, project, page.limit, page.offset}));
}

// Opening the panel: everything the caller holds in their current team has been seen.
json read_notifications(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto team = current_team_of(db, me);
  if (!team) return true;
  db.execute("UPDATE notifications SET read = 1 WHERE user_id = ? AND team_id = ? AND read = 0",
             {me, *team});
  return true;
}

// Clicking one notification; another user's answers as one that does not exist.
json mark_notification(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto id = id_arg(info, "notification");
  if (!id) throw bad_input("Choose a notification");
  if (db.execute("UPDATE notifications SET marked = 1 WHERE id = ? AND user_id = ?", {*id, me}) ==
      0)
    throw forbidden(kNoNotification);
  auto record = notices::load_notification(db, *id);
  if (!record) throw forbidden(kNoNotification);
  return *record;
}

// Every event of this topic is addressed to its one recipient, so the audience check of the
// hub already keeps them to the caller; only the caller's current team is listened to.
SubscriptionSource open_sub_notification(RequestContext& ctx, const json&) {
  const std::string& me = require_user(ctx);
  return {"subNotification", [me, &db = ctx.services->db](const pubsub::Event& e) {
            auto team = current_team_of(db, me);
            return team && *team == e.team_id;
          }};
}

json get_push_public_key(const ResolveInfo& info) {
  caller_of(info);
  const std::string& key = context_of(info).services->web_push_public_key;
  return key.empty() ? json(nullptr) : json(key);
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getNotifications", get_notifications);
  area.field("Query", "getPushPublicKey", get_push_public_key);
  area.field("Mutation", "readNotifications", read_notifications);
  area.field("Mutation", "markNotification", mark_notification);
  area.field("Mutation", "setSetting", set_setting);
  area.field("Mutation", "setIdbrowser", set_idbrowser);
  area.subscription("subNotification", open_sub_notification);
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
