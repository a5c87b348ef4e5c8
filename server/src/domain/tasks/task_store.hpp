#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"

// Storage steps the task operations share.
namespace brisklane::domain::tasks {

// The leftmost column of a space, where new tasks land; none when the space has no columns.
std::optional<std::string> first_state(store::Database& db, const std::string& project_id);
// Ids the client makes (cuids) or the service makes: letters, digits, "-" and "_", at most 64.
bool client_id_ok(const std::string& id);
// The next task number of a space.
std::string next_id_code(store::Database& db, const std::string& project_id);
// completed_at follows the column: set on entering the completion column, cleared on leaving.
void sync_completion(store::Database& db, const std::string& task, const std::string& now);
bool in_completed_column(store::Database& db, const std::string& task);
// The task's space when the caller may see it; bad_input("Wrong Task") otherwise, the same
// for a task of another team as for one that does not exist.
std::string visible_task_project(store::Database& db, const std::string& user,
                                 const std::string& task);

// Copies a task under a new id with its assignees, tags and description, but not its chat,
// files, subtasks, time or followers. The copy gets the next task number and completed_at as
// its column says; everything else about it is the caller's to set.
void copy_task(store::Database& db, const std::string& from, const std::string& to,
               const std::string& author, const std::string& now);

}  // namespace brisklane::domain::tasks
