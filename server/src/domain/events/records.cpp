/*
 * Maps event rows to client records and decides who may see an event. kEventFields drives
 * event_from_row. may_see_event gates both load_event, which returns nothing when the event is
 * hidden, and visible_event, which throws. Visibility and event_audience draw on the same three
 * sources: the author, the event_users rows, and the members of the event's project.
 */
#include "domain/events/records.hpp"

#include <algorithm>

#include "domain/membership.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::events {

// Each entry gives the record key, then the source column or constant value, then how it converts.
// The "_" keys carry raw ids that the references bound in resolvers.cpp turn into objects.
constexpr RecordField kEventFields[] = {
    {"__typename", "Event", field::Constant},
    {"id", "id", field::Text},
    {"title", "title", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"startDate", "start_date", field::TextOrNull},
    {"endDate", "end_date", field::TextOrNull},
    {"type", "type", field::TextOrNull},
    {"recurring", "recurring", field::TextOrNull},
    {"location", "location", field::TextOrNull},
    {"calendar", "calendar", field::TextOrNull},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"_meet", "meet_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_team", "team_id", field::Text},
};
// Two entries with one record key would make the later one overwrite the earlier, so duplicates
// fail at compile time.
static_assert(has_unique_names(kEventFields));

json event_from_row(const store::Row& row) {
  return record_from_row(kEventFields, row);
}

bool may_see_event(store::Database& db, const std::string& user_id, const store::Row& event) {
  // Team membership is checked first, so an author or guest who leaves the team loses sight of the
  // event. An empty user id is refused outright.
  if (user_id.empty() || !is_team_member(db, user_id, store::text(event, "team_id"))) return false;
  if (store::text(event, "author_id") == user_id) return true;
  std::string project = store::text(event, "project_id");
  // The project test runs only when the event has a project; an empty project_id skips straight to
  // the guest lookup.
  if (!project.empty() && is_project_member(db, user_id, project)) return true;
  return db
      .query_one("SELECT 1 FROM event_users WHERE event_id = ? AND user_id = ?",
                 {store::text(event, "id"), user_id})
      .has_value();
}

std::optional<json> load_event(store::Database& db, const std::string& id,
                               const std::string& viewer) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {id});
  if (!row || !may_see_event(db, viewer, *row)) return std::nullopt;
  return event_from_row(*row);
}

store::Row visible_event(store::Database& db, const std::string& user_id, const std::string& id) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {id});
  // A missing event and a hidden one raise the same error, so a caller cannot probe which ids
  // exist.
  if (!row || !may_see_event(db, user_id, *row)) throw forbidden("No such event");
  return *row;
}

std::vector<std::string> event_audience(store::Database& db, const std::string& event_id) {
  std::vector<std::string> users;
  // The single ?1 parameter feeds all three branches. A null author is left out, and project
  // members are found only through the event's own project_id.
  for (const auto& row : db.query(
           "SELECT author_id AS user_id FROM events WHERE id = ?1 AND author_id IS NOT NULL "
           "UNION SELECT user_id FROM event_users WHERE event_id = ?1 UNION SELECT m.user_id "
           "FROM project_members m JOIN events e ON e.project_id = m.project_id WHERE e.id = ?1",
           {event_id}))
    users.push_back(store::text(row, "user_id"));
  // UNION already drops repeats within the query; sorting plus unique gives ascending order and
  // keeps each user once.
  std::sort(users.begin(), users.end());
  users.erase(std::unique(users.begin(), users.end()), users.end());
  return users;
}

}  // namespace brisklane::domain::events
