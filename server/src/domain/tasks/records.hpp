#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace brisklane::domain::tasks {

using json = nlohmann::ordered_json;

// Columns of `tasks` (aliased t) that task_from_row reads.
extern const char* const kTaskColumns;

// A task as the Task type reads it. Members starting with "_" carry the keys that the
// relation resolvers (stateProject, project, users, ...) follow.
json task_from_row(const store::Row& row);
std::optional<json> load_task(store::Database& db, const std::string& task_id);

json tag_from_row(const store::Row& row);

}  // namespace brisklane::domain::tasks
