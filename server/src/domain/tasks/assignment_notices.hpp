#pragma once

#include <string>
#include <vector>

#include "domain/context.hpp"

namespace brisklane::domain::tasks {

// The users a task lists now, in order.
std::vector<std::string> assignees_of(store::Database& db, const std::string& task_id);

// Tells each user newly on the task (in `after`, not in `before`) that `author` assigned them.
void notify_assigned(const Services& s, const std::string& author, const std::string& task_id,
                     const std::vector<std::string>& before, const std::vector<std::string>& after);

}  // namespace brisklane::domain::tasks
