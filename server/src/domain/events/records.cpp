#include "domain/events/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::events {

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
static_assert(has_unique_names(kEventFields));

json event_from_row(const store::Row& row) {
  return record_from_row(kEventFields, row);
}

std::optional<json> load_event(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return event_from_row(*row);
}

}  // namespace brisklane::domain::events
