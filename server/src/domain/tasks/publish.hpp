#pragma once

#include <string>

#include "domain/context.hpp"

namespace brisklane::domain::tasks {

// Sends the task as it now stands to the members of its space (subTask).
void publish_task(const Services& services, const std::string& task_id);

}  // namespace brisklane::domain::tasks
