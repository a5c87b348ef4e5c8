#pragma once

#include "graphql/engine.hpp"

namespace brisklane::domain::tasks {

// setTask: creates a task in a space the caller belongs to.
gql::json set_task(const gql::ResolveInfo& info);
// ediTask: changes only the fields sent; null clears; project/newproject move the task.
gql::json edi_task(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::tasks
