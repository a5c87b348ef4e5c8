/*
 * Records notifications and shapes them for live subscribers and browsers. notify is the entry
 * point: it drops notices to the author or to non-members, inserts a row, reloads it through
 * kNotificationRecord so subscribers receive the same shape the resolvers return, publishes it on
 * the hub addressed to the recipient, and sends a web push when a sender is configured and the
 * recipient's settings allow it. Preferences live as rows in settings, and a missing row reads as
 * on.
 */
#include "domain/notices/notices.hpp"

#include "domain/membership.hpp"
#include "store/database.hpp"

namespace brisklane::domain::notices {

namespace {

// Each entry maps a client member to its column and how to read it; members starting with "_"
// carry referenced ids for the reference resolvers.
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

// The first and last name are joined with a space only when both are present, so a user with only
// the last name "Lee" gives "Lee"; a missing user or an empty name gives "Brisklane".
std::string full_name(store::Database& db, const std::string& user_id) {
  auto row = db.query_one("SELECT firstname, lastname FROM users WHERE id = ?", {user_id});
  if (!row) return "Brisklane";
  std::string name = store::text(*row, "firstname");
  std::string last = store::text(*row, "lastname");
  if (!last.empty()) name += (name.empty() ? "" : " ") + last;
  return name.empty() ? "Brisklane" : name;
}

store::Value id_or_null(const std::string& id) {
  // Empty ids are stored as SQL NULL, so unset reference columns stay null instead of holding
  // empty text.
  if (id.empty()) return nullptr;
  return id;
}

}  // namespace

const RecordTable kNotificationRecord = kNotificationFields;

bool setting_on(store::Database& db, const std::string& user_id, const std::string& name) {
  auto row =
      db.query_one("SELECT active FROM settings WHERE user_id = ? AND name = ?", {user_id, name});
  // No row counts as on; only a saved active of 0 turns the setting off.
  return !row || store::integer(*row, "active") != 0;
}

bool wants_push(store::Database& db, const std::string& user_id, const std::string& option) {
  // An empty option checks only the "desktop" setting; option "task-join" also reads
  // "desktop_task-join".
  return setting_on(db, user_id, "desktop") &&
         (option.empty() || setting_on(db, user_id, "desktop_" + option));
}

std::optional<nlohmann::ordered_json> load_notification(store::Database& db,
                                                        const std::string& id) {
  auto row = db.query_one("SELECT * FROM notifications WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return record_from_row(kNotificationRecord, *row);
}

nlohmann::ordered_json push_message(store::Database& db, const Notice& notice) {
  // A click opens "/" followed by the project id, or "/overview" when the notice has no project.
  std::string url = notice.project.empty() ? "/overview" : "/" + notice.project;
  return {{"title", full_name(db, notice.author)},
          {"body", notice.description},
          {"url", url},
          {"tag", notice.type}};
}

std::optional<std::string> notify(const Services& services, const Notice& notice) {
  auto& db = services.db;
  // These checks come before any write, so a refused notice leaves nothing stored and returns
  // none.
  if (notice.recipient.empty() || notice.recipient == notice.author) return std::nullopt;
  if (!is_team_member(db, notice.recipient, notice.team)) return std::nullopt;
  std::string id = store::new_id();
  db.execute(
      "INSERT INTO notifications (id, user_id, team_id, author_id, type, description, project_id, "
      "privat_id, meetingroom_id, task_id, file_id, wall_id, event_id, created_at) VALUES (?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, notice.recipient, notice.team, id_or_null(notice.author), notice.type,
       notice.description, id_or_null(notice.project), id_or_null(notice.privat),
       id_or_null(notice.meetingroom), id_or_null(notice.task), id_or_null(notice.file),
       id_or_null(notice.doc), id_or_null(notice.event), store::iso_now()});
  // The stored row is reloaded before publishing; if that reload finds nothing, the publish is
  // skipped but the id is still returned.
  if (auto record = load_notification(db, id))
    services.hub.publish(pubsub::Event{
        "subNotification", notice.team, "", {{"subNotification", *record}}, notice.recipient});
  // Push is attempted only when a sender is configured, so without one the notice is still
  // recorded and published.
  if (services.web_push && wants_push(db, notice.recipient, notice.option))
    services.web_push(notice.recipient, push_message(db, notice));
  return id;
}

}  // namespace brisklane::domain::notices
