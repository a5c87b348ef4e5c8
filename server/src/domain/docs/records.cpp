#include "domain/docs/records.hpp"

namespace brisklane::domain::docs {

json wall_from_row(const store::Row& row) {
  json w = json::object();
  w["__typename"] = "Wall";
  w["id"] = store::text(row, "id");
  w["title"] = text_or_null(row, "title");
  w["description"] = text_or_null(row, "description");
  w["emoji"] = text_or_null(row, "emoji");
  w["cover"] = text_or_null(row, "cover");
  w["shared"] = flag(row, "shared");
  w["createdAt"] = text_or_null(row, "created_at");
  w["updatedAt"] = text_or_null(row, "updated_at");
  w["_project"] = text_or_null(row, "project_id");
  w["_folder"] = text_or_null(row, "folder_id");
  w["_task"] = text_or_null(row, "task_id");
  w["_author"] = text_or_null(row, "author_id");
  return w;
}

std::optional<json> load_wall(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return wall_from_row(*row);
}

}  // namespace brisklane::domain::docs
