/*
 * Reloads the task, finds the team of its space and publishes one subTask event keyed by team and
 * space with the task record; a vanished task or teamless space publishes nothing.
 */
#include "domain/tasks/publish.hpp"

#include "domain/membership.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::tasks {

void publish_task(const Services& s, const std::string& task_id) {
  auto task = load_task(s.db, task_id);
  if (!task) return;
  std::string project = (*task)["_projectId"].get<std::string>();
  auto team = team_of_project(s.db, project);
  if (!team) return;
  s.hub.publish(pubsub::Event{"subTask", *team, project, {{"subTask", *task}}});
}

}  // namespace brisklane::domain::tasks
