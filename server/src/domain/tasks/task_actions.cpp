#include "domain/tasks/task_actions.hpp"

#include <cmath>

#include "domain/resolver_kit.hpp"
#include "domain/tasks/positions.hpp"
#include "domain/tasks/publish.hpp"
#include "domain/tasks/records.hpp"
#include "domain/tasks/task_store.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

// How far after its original a copy goes, as the client places it while waiting.
constexpr double kCopyStep = 0.00001;

std::vector<std::string> ids_of(const std::vector<store::Row>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(store::text(r, "id"));
  return out;
}

// The caller's reach to the task the operation names in `task`: refused unless they may see it.
struct TaskInReach {
  RequestContext& ctx;
  store::Database& db;
  const std::string& me;
  std::string id;
};

TaskInReach task_in_reach(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string id = id_arg(info, "task").value_or("");
  visible_task_project(db, me, id);
  return {ctx, db, me, std::move(id)};
}

}  // namespace

json del_task(const ResolveInfo& info) {
  auto [ctx, db, me, id] = task_in_reach(info);
  bool with_subtasks = bool_arg(info, "delSubtasks").value_or(false);

  json deleted = *load_task(db, id);
  std::vector<std::string> kept;
  db.transaction([&] {
    if (!with_subtasks) {
      // Subtasks that stay move up a level instead of going with their parent.
      kept = ids_of(db.query("SELECT id FROM tasks WHERE parent_id = ?", {id}));
      db.execute(
          "UPDATE tasks SET parent_id = (SELECT parent_id FROM tasks WHERE id = ?), updated_at = "
          "? WHERE parent_id = ?",
          {id, store::iso_now(), id});
    }
    // Subtasks below, time entries, links, followers and the description go with the task.
    db.execute("DELETE FROM tasks WHERE id = ?", {id});
  });
  // Live task events only ever add and change; the removal reaches other clients when they
  // next fetch their lists.
  for (const auto& t : kept) publish_task(*ctx.services, t);
  return deleted;
}

json duplicate_task(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string source = id_arg(info, "task").value_or("");
  visible_task_project(db, me, source);
  std::string id = id_arg(info, "id").value_or(store::new_id());
  if (!client_id_ok(id)) throw bad_input("A task id holds letters, digits and dashes only");
  if (db.query_one("SELECT 1 AS x FROM tasks WHERE id = ?", {id}))
    throw bad_input("A task with this id already exists");

  std::vector<std::string> renumbered;
  db.transaction([&] {
    copy_task(db, source, id, me, store::iso_now());
    auto place = [&](Ordering ordering) {
      auto placed = place_task(db, id, ordering, just_after(db, source, ordering, kCopyStep));
      renumbered.insert(renumbered.end(), placed.renumbered.begin(), placed.renumbered.end());
    };
    for (Ordering ordering : {Ordering::Section, Ordering::Asignee, Ordering::Duedate})
      place(ordering);
    // A copy of a placed subtask goes right after it too; unplaced ones stay unplaced.
    if (db.query_one("SELECT 1 AS x FROM tasks WHERE id = ? AND parent_id IS NOT NULL AND "
                     "user_position <> 0",
                     {source}))
      place(Ordering::Subtask);
  });
  publish_task(*ctx.services, id);
  for (const auto& t : renumbered) publish_task(*ctx.services, t);
  return *load_task(db, id);
}

json follow_task(const ResolveInfo& info) {
  auto [ctx, db, me, id] = task_in_reach(info);
  db.execute("INSERT INTO task_followers (task_id, user_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
             {id, me});
  publish_task(*ctx.services, id);
  return *load_task(db, id);
}

json unfollow_task(const ResolveInfo& info) {
  auto [ctx, db, me, id] = task_in_reach(info);
  if (db.query_one("SELECT 1 AS x FROM task_users WHERE task_id = ? AND user_id = ?", {id, me}))
    throw bad_input("Assigned users can't unsubscribe");
  db.execute("DELETE FROM task_followers WHERE task_id = ? AND user_id = ?", {id, me});
  publish_task(*ctx.services, id);
  return *load_task(db, id);
}

json update_subtask_position(const ResolveInfo& info) {
  auto [ctx, db, me, id] = task_in_reach(info);
  const json& position = info.args.value("position", json());
  if (!position.is_number() || !std::isfinite(position.get<double>()))
    throw bad_input("The position must be a number");
  Placement placed;
  db.transaction([&] {
    auto row = db.query_one("SELECT parent_id FROM tasks WHERE id = ?", {id});
    if (!row || store::is_null(*row, "parent_id"))
      throw bad_input("Only a subtask has a place among subtasks");
    placed = place_task(db, id, Ordering::Subtask, position.get<double>());
    db.execute("UPDATE tasks SET updated_at = ? WHERE id = ?", {store::iso_now(), id});
  });
  publish_task(*ctx.services, id);
  for (const auto& t : placed.renumbered) publish_task(*ctx.services, t);
  return true;
}

}  // namespace brisklane::domain::tasks
