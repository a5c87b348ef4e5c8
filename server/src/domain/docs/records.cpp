#include "domain/docs/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::docs {

constexpr RecordField kWallFields[] = {
    {"__typename", "Wall", field::Constant},
    {"id", "id", field::Text},
    {"title", "title", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"emoji", "emoji", field::TextOrNull},
    {"cover", "cover", field::TextOrNull},
    {"shared", "shared", field::Flag},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"_project", "project_id", field::TextOrNull},
    {"_folder", "folder_id", field::TextOrNull},
    {"_task", "task_id", field::TextOrNull},
    {"_author", "author_id", field::TextOrNull},
};
static_assert(has_unique_names(kWallFields));

json wall_from_row(const store::Row& row) {
  return record_from_row(kWallFields, row);
}

std::optional<json> load_wall(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return wall_from_row(*row);
}

}  // namespace brisklane::domain::docs
