#pragma once

// Indexes that keep a board of thousands of tasks quick: a column's page, the due-date
// ranges of a space or of the overview, assignee filters and the chat list of tasks.
namespace brisklane::store {

inline constexpr const char* kTaskBoardIndexesSql = R"sql(
CREATE INDEX IF NOT EXISTS state_types_project ON state_types(project_id, position);
CREATE INDEX IF NOT EXISTS tasks_state_section ON tasks(state_id, position_section);
CREATE INDEX IF NOT EXISTS tasks_project_deadline ON tasks(project_id, deadline);
CREATE INDEX IF NOT EXISTS tasks_project_updated ON tasks(project_id, updated_at);
CREATE INDEX IF NOT EXISTS tasks_project_duedate_position ON tasks(project_id, position_duedate);
CREATE INDEX IF NOT EXISTS tasks_project_last_message ON tasks(project_id, last_message);
CREATE INDEX IF NOT EXISTS tasks_sprint ON tasks(sprint_id);
CREATE INDEX IF NOT EXISTS task_users_user ON task_users(user_id);
CREATE INDEX IF NOT EXISTS task_followers_user ON task_followers(user_id);
CREATE INDEX IF NOT EXISTS task_tags_tag ON task_tags(tag_id);
CREATE INDEX IF NOT EXISTS tags_project ON tags(project_id);
)sql";

}  // namespace brisklane::store
