#pragma once

#include <functional>
#include <optional>
#include <string>

#include "domain/reads/arguments.hpp"

namespace brisklane::domain::reads {

// Loads one record by id for a viewer, or nothing when it is gone.
using Loader = std::function<std::optional<json>(store::Database& db, const std::string& id,
                                                 const std::string& viewer)>;

// Records keep the ids they point at in members starting with "_" (never selectable by the
// client); these bind the fields that follow them, loading only what a query selects.
void bind_reference(gql::Schema& schema, const char* type, const char* field, const char* key,
                    Loader load);
void bind_user_reference(gql::Schema& schema, const char* type, const char* field, const char* key);
void bind_project_reference(gql::Schema& schema, const char* type, const char* field,
                            const char* key);
void bind_task_reference(gql::Schema& schema, const char* type, const char* field, const char* key);
// A list of users from a constant statement that takes the parent's id and yields user_id.
void bind_user_list(gql::Schema& schema, const char* type, const char* field, const char* sql);

}  // namespace brisklane::domain::reads
