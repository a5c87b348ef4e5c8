/*
 * Turns rows of the walls table into the JSON records the GraphQL types read, through two field
 * tables that record_from_row walks, and decides who may see a document. The full table also
 * writes underscore keys that the Wall relation resolvers follow, while the public table leaves
 * out every id. load_wall reads one row by id and ignores its third argument. may_see_wall refuses
 * an empty caller, then goes by space membership when the row names a space, and by authorship
 * otherwise.
 */
#include "domain/docs/records.hpp"

#include "domain/membership.hpp"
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
// The build fails if two entries of the table share an output name.
static_assert(has_unique_names(kWallFields));

constexpr RecordField kPublicWallFields[] = {
    {"__typename", "Wall", field::Constant},
    {"title", "title", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"emoji", "emoji", field::TextOrNull},
    {"cover", "cover", field::TextOrNull},
    {"shared", "shared", field::Flag},
};
static_assert(has_unique_names(kPublicWallFields));

json wall_from_row(const store::Row& row) {
  return record_from_row(kWallFields, row);
}

json public_wall_from_row(const store::Row& row) {
  return record_from_row(kPublicWallFields, row);
}

std::optional<json> load_wall(store::Database& db, const std::string& id, const std::string&) {
  auto row = db.query_one("SELECT * FROM walls WHERE id = ?", {id});
  if (!row) return std::nullopt;
  return wall_from_row(*row);
}

bool may_see_wall(store::Database& db, const std::string& user_id, const store::Row& wall_row) {
  if (user_id.empty()) return false;
  auto project = store::optional_text(wall_row, "project_id");
  // A project_id holding empty text counts as no space, so such a document falls to its author
  // alone, like one whose project_id is null.
  if (project && !project->empty()) return is_project_member(db, user_id, *project);
  return store::text(wall_row, "author_id") == user_id;
}

}  // namespace brisklane::domain::docs
