#pragma once

#include "graphql/engine.hpp"

namespace brisklane::domain::tasks {

// delTask: removes a task; its subtasks go with it (delSubtasks) or move up to its parent.
gql::json del_task(const gql::ResolveInfo& info);
// duplicateTask: copies a task under the client's id, right after the original.
gql::json duplicate_task(const gql::ResolveInfo& info);
// followTask / unfollowTask: the caller follows a task, or stops; assignees always follow.
gql::json follow_task(const gql::ResolveInfo& info);
gql::json unfollow_task(const gql::ResolveInfo& info);
// updateSubtaskPosition: places a subtask among its parent's subtasks.
gql::json update_subtask_position(const gql::ResolveInfo& info);

}  // namespace brisklane::domain::tasks
