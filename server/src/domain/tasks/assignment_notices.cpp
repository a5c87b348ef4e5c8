/*
 * Reads a task's assignees and sends a task-join notice to each user added between two assignee
 * snapshots. A caller takes assignees_of before and after changing task_users, then passes both
 * lists to notify_assigned.
 */
#include "domain/tasks/assignment_notices.hpp"

#include <algorithm>

#include "domain/notices/notices.hpp"

namespace brisklane::domain::tasks {

std::vector<std::string> assignees_of(store::Database& db, const std::string& task_id) {
  std::vector<std::string> out;
  for (const auto& r :
       db.query("SELECT user_id FROM task_users WHERE task_id = ? ORDER BY rowid", {task_id}))
    out.push_back(store::text(r, "user_id"));
  return out;
}

void notify_assigned(const Services& s, const std::string& author, const std::string& task_id,
                     const std::vector<std::string>& before,
                     const std::vector<std::string>& after) {
  auto task = s.db.query_one(
      "SELECT t.name, t.project_id, p.team_id FROM tasks t JOIN projects p ON p.id = t.project_id "
      "WHERE t.id = ?",
      {task_id});
  // A missing task, or one whose project row is gone, notifies nobody.
  if (!task) return;
  for (const auto& user : after) {
    // Users already in before are skipped, so saving the same assignees again notifies nobody, and
    // removed users get no notice.
    if (std::find(before.begin(), before.end(), user) != before.end()) continue;
    notices::notify(s, {.recipient = user,
                        .author = author,
                        .team = store::text(*task, "team_id"),
                        .type = "task-join",
                        .option = "task-join",
                        .description = "Assign you to " + store::text(*task, "name") + " 🆕",
                        .project = store::text(*task, "project_id"),
                        .task = task_id});
  }
}

}  // namespace brisklane::domain::tasks
