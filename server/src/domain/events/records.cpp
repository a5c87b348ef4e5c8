#include "domain/events/records.hpp"

namespace brisklane::domain::events {

json event_from_row(const store::Row& row) {
  json e = json::object();
  e["__typename"] = "Event";
  e["id"] = store::text(row, "id");
  e["title"] = text_or_null(row, "title");
  e["description"] = text_or_null(row, "description");
  e["startDate"] = text_or_null(row, "start_date");
  e["endDate"] = text_or_null(row, "end_date");
  e["type"] = text_or_null(row, "type");
  e["recurring"] = text_or_null(row, "recurring");
  e["location"] = text_or_null(row, "location");
  e["calendar"] = text_or_null(row, "calendar");
  e["createdAt"] = text_or_null(row, "created_at");
  e["updatedAt"] = text_or_null(row, "updated_at");
  e["_meet"] = text_or_null(row, "meet_id");
  e["_author"] = text_or_null(row, "author_id");
  e["_project"] = text_or_null(row, "project_id");
  e["_team"] = store::text(row, "team_id");
  return e;
}

std::optional<json> load_event(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM events WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return event_from_row(*row);
}

}  // namespace brisklane::domain::events
