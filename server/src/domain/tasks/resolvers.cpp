/*
 * Binds the task board's GraphQL queries, mutations, subscriptions and Task and Tag relations, and
 * implements the read side. Queries check the caller's membership of the space or column before
 * reading. Relation resolvers read the parent record's id or underscore keys that task_from_row
 * fills, and do no membership check of their own. Both subscriptions filter events by team id, the
 * key publish_task attaches.
 */
#include "domain/tasks/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/resolver_kit.hpp"
#include "domain/tasks/github_links.hpp"
#include "domain/tasks/listing.hpp"
#include "domain/tasks/mutations.hpp"
#include "domain/tasks/records.hpp"
#include "domain/tasks/tags.hpp"
#include "domain/tasks/task_actions.hpp"
#include "domain/tasks/time_entries.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

// Builds a TaskQuery from the arguments, checks paging values and membership, then returns
// list_tasks' rows for a due-date window computed from the current time in milliseconds.
json get_tasks_new(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  TaskQuery q;
  q.viewer = me;
  q.team = current_team_of(db, me).value_or("");
  q.project = id_arg(info, "project");
  q.state = id_arg(info, "stateProject");
  // Set only when given, so an omitted argument is kept apart from an empty list.
  if (given(info, "assignees")) q.assignees = id_list_arg(info, "assignees");
  q.duedate = id_arg(info, "duedate");
  // The type check comes first because value("onlyChat", false) would throw on a non-boolean; such
  // a value counts as false.
  q.only_chat =
      info.args.value("onlyChat", json(false)).is_boolean() && info.args.value("onlyChat", false);
  // A non-integer first or skip leaves the TaskQuery default; a negative one is rejected.
  if (auto first = info.args.value("first", json()); first.is_number_integer()) {
    if (first.get<std::int64_t>() < 0) throw bad_input("first cannot be negative");
    q.first = first.get<std::int64_t>();
  }
  if (auto skip = info.args.value("skip", json()); skip.is_number_integer()) {
    if (skip.get<std::int64_t>() < 0) throw bad_input("skip cannot be negative");
    q.skip = skip.get<std::int64_t>();
  }
  q.sort = id_arg(info, "sort").value_or("");
  q.direction = id_arg(info, "sortDirection").value_or("");

  // A foreign space gets the same answer as a missing one.
  if (q.project && !is_project_member(db, me, *q.project)) throw forbidden("No such space");
  // A column narrows the query to the column's own space; a column from a space other than the one
  // asked for gives an empty list, not an error.
  if (q.state) {
    auto state_project = project_of_state(db, *q.state);
    if (!state_project || !is_project_member(db, me, *state_project))
      throw forbidden("No such column");
    if (q.project && *q.project != *state_project) return json::array();
    q.project = state_project;
  }
  // "recently" is accepted besides the categories is_due_date_category knows.
  if (q.duedate && *q.duedate != "recently" && !is_due_date_category(*q.duedate))
    throw bad_input("Unknown due date: " + *q.duedate);

  json out = json::array();
  for (auto& t : list_tasks(db, q, due_date_window(store::epoch_seconds_now() * 1000)))
    out.push_back(std::move(t));
  return out;
}

json get_task(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  auto task = load_task(db, id_arg(info, "id").value_or(""));
  // Missing and foreign tasks raise the same "Wrong Task", so an id from another space gets the
  // same answer as an unknown one.
  if (!task || !is_project_member(db, me, (*task)["_projectId"].get<std::string>()))
    throw bad_input("Wrong Task");
  return *task;
}

json get_tags(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  json out = json::array();
  std::vector<store::Row> rows;
  // With a space, that space's tags in rowid order; without one, the tags of every space of the
  // caller's current team that the caller is a member of.
  if (auto project = id_arg(info, "project")) {
    if (!is_project_member(db, me, *project)) throw forbidden("No such space");
    rows = db.query(
        "SELECT id, project_id, name, color, is_sprint FROM tags WHERE project_id = ? ORDER BY "
        "rowid",
        {*project});
  } else {
    rows = db.query(
        "SELECT t.id, t.project_id, t.name, t.color, t.is_sprint FROM tags t JOIN project_members "
        "m ON m.project_id = t.project_id AND m.user_id = ? JOIN projects p ON p.id = t.project_id "
        "WHERE p.team_id = ? ORDER BY t.rowid",
        {me, current_team_of(db, me).value_or("")});
  }
  for (const auto& r : rows) out.push_back(tag_from_row(r));
  return out;
}

// ---- Task relations (the task itself was visible to the caller) ---------------------------

json task_sprint(const ResolveInfo& info) {
  auto id = info.parent.find("_sprintId");
  // No sprint key, or a null one, gives null.
  if (id == info.parent.end() || !id->is_string()) return nullptr;
  auto row =
      db_of(info).query_one("SELECT id, project_id, name, color, is_sprint FROM tags WHERE id = ?",
                            {id->get<std::string>()});
  // A sprint id whose tag row is gone also gives null.
  return row ? tag_from_row(*row) : json(nullptr);
}

json task_tags(const ResolveInfo& info) {
  json out = json::array();
  // Ordered by task_tags rowid, the order in which the tags were attached.
  for (const auto& r : db_of(info).query(
           "SELECT g.id, g.project_id, g.name, g.color, g.is_sprint FROM task_tags x JOIN tags g "
           "ON g.id = x.tag_id WHERE x.task_id = ? ORDER BY x.rowid",
           {info.parent.value("id", "")}))
    out.push_back(tag_from_row(r));
  return out;
}

// A task's attachments answer the few File members the task views show, never null.
constexpr RecordField kAttachmentFields[] = {
    {"__typename", "File", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::Text},
    {"type", "type", field::Text},
    {"size", "size", field::Real},
    {"url", "url", field::Text},
    {"createdAt", "created_at", field::Text},
};
static_assert(has_unique_names(kAttachmentFields));

json task_files(const ResolveInfo& info) {
  // Oldest attachment first.
  return records_from_rows(kAttachmentFields,
                           db_of(info).query("SELECT id, name, type, size, url, created_at FROM "
                                             "files WHERE task_id = ? ORDER BY created_at",
                                             {info.parent.value("id", "")}));
}

json task_subtasks(const ResolveInfo& info) {
  json out = json::array();
  // "t.user_position = 0" sorts false before true, so unplaced subtasks come last, by creation
  // time. Example: positions 0, 2, 1 list as 1, 2, then the 0.
  for (const auto& r :
       db_of(info).query(std::string("SELECT ") + kTaskColumns +
                             " FROM tasks t WHERE t.parent_id = ? ORDER BY t.user_position = 0, "
                             "t.user_position, t.created_at",
                         {info.parent.value("id", "")}))
    out.push_back(task_from_row(r));
  return out;
}

json task_unread(const ResolveInfo& info) {
  std::string me = viewer_of(info);
  // Counts top-level messages on the task, from someone other than the viewer or with no author,
  // newer than the viewer's last view; the LEFT JOIN keeps messages when the viewer does not
  // follow the task.
  auto row = db_of(info).query_one(
      "SELECT COUNT(*) AS n FROM messages m LEFT JOIN task_followers f ON f.task_id = m.task_id "
      "AND f.user_id = ? WHERE m.task_id = ? AND m.parent_id IS NULL AND (m.author_id IS NULL OR "
      "m.author_id <> ?) AND m.created_at > COALESCE(f.last_viewed, '')",
      {me, info.parent.value("id", ""), me});
  return row ? store::integer(*row, "n") : 0;
}

// Only members of the named team may subscribe; each event is then delivered when its team id
// matches that team.
SubscriptionSource open_sub_task(RequestContext& ctx, const json& args) {
  const std::string& me = require_user(ctx);
  std::string team = args.value("team", "");
  if (!is_team_member(ctx.services->db, me, team)) throw forbidden("Not a member of this team");
  return {"subTask", [team](const pubsub::Event& e) { return e.team_id == team; }};
}

// Installations change only through a code host's callbacks, which reach a service that has one
// configured; elsewhere the subscription stays open and silent.
SubscriptionSource open_sub_github_installation(RequestContext& ctx, const json&) {
  // The team is the caller's current team when the subscription opens and is captured by value, so
  // a later team change does not move it.
  const std::string& me = require_user(ctx);
  auto team = current_team_of(ctx.services->db, me);
  if (!team) throw not_found("You do not belong to a team");
  return {"subGithubInstallation",
          [team = *team](const pubsub::Event& e) { return e.team_id == team; }};
}

}  // namespace

// Reference entries pair a Task or Tag member with the underscore key that the record fills and
// the type it points to; user_list entries give the query that lists the task's users.
void bind_resolvers(Binder& area) {
  area.subscription("subTask", open_sub_task);
  area.subscription("subGithubInstallation", open_sub_github_installation);

  area.field("Query", "getTasksNew", get_tasks_new);
  area.field("Query", "getTask", get_task);
  area.field("Query", "getTags", get_tags);
  area.field("Mutation", "setTask", set_task);
  area.field("Mutation", "ediTask", edi_task);
  area.field("Mutation", "delTask", del_task);
  area.field("Mutation", "duplicateTask", duplicate_task);
  area.field("Mutation", "followTask", follow_task);
  area.field("Mutation", "unfollowTask", unfollow_task);
  area.field("Mutation", "updateSubtaskPosition", update_subtask_position);
  area.field("Mutation", "setTag", set_tag);
  area.field("Mutation", "ediTag", edi_tag);
  area.field("Mutation", "delTag", del_tag);
  area.field("Mutation", "addTimeEntry", add_time_entry);
  area.field("Mutation", "removeTimeEntry", remove_time_entry);
  area.field("Mutation", "linkGithubPR", link_github_pr);

  area.reference("Task", "stateProject", "_stateId", "StateType");
  area.reference("Task", "project", "_projectId", "Project");
  area.reference("Task", "parentTask", "_parentId", "Task");
  area.field("Task", "sprint", task_sprint);
  area.reference("Task", "author", "_authorId", "User");
  area.user_list("Task", "users",
                 "SELECT user_id FROM task_users WHERE task_id = ? ORDER BY rowid");
  area.user_list("Task", "followers",
                 "SELECT user_id FROM task_followers WHERE task_id = ? ORDER BY rowid");
  area.field("Task", "tags", task_tags);
  area.field("Task", "files", task_files);
  area.field("Task", "subtasks", task_subtasks);
  area.field("Task", "unread", task_unread);
  area.field("Task", "trackingTimes", task_tracking_times);
  area.field("Task", "totalTrackedTime", task_total_tracked_time);
  area.field("Task", "githubLinks", task_github_links);
  area.reference("TrackingTime", "user", "_userId", "User");
  area.reference("Tag", "project", "_projectId", "Project");
  area.field("Tag", "tasks", tag_tasks);

  // Lets other areas load a Task by id through load_task; the third argument is not used.
  area.provide("Task", [](store::Database& db, const std::string& id, const std::string&) {
    return load_task(db, id);
  });
}

}  // namespace brisklane::domain::tasks
