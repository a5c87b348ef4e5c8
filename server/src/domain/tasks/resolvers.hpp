#pragma once

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

// Binds the task board: task lists, a task, tags, creating, editing, copying, following and
// removing tasks, time entries, pull-request links, task events;
// provides Task records.
void bind_resolvers(Binder& area);

}  // namespace brisklane::domain::tasks
