/*
 * Creates, edits and deletes a space's tags and lists (sprints), and lists the tasks that carry a
 * tag. A plain tag reaches tasks through task_tags rows; a list is held in the task's own
 * sprint_id column, so a task is on at most one list. Each change first checks the caller's
 * membership of the tag's space. After writing, it publishes every affected task once to the
 * team's subscribers.
 */
#include "domain/tasks/tags.hpp"

#include <set>

#include "domain/membership.hpp"
#include "domain/tasks/publish.hpp"
#include "domain/tasks/records.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxTagName = 100;
// checked_color rejects a longer colour instead of cutting it.
constexpr std::size_t kMaxColor = 32;
// What the board gives a list, and a tag whose colour was not sent.
constexpr const char* kListColor = "#d5e1e4";
constexpr const char* kTagColor = "#EEEBFF";

constexpr const char* kTagSelect =
    "SELECT id, project_id, name, color, is_sprint FROM tags WHERE id = ?";
// ?1 binds the one tag id to both halves; UNION also drops duplicates, so a task carrying the tag
// both ways is listed once.
constexpr const char* kTasksOfTag =
    "SELECT task_id AS id FROM task_tags WHERE tag_id = ?1 UNION SELECT id FROM tasks WHERE "
    "sprint_id = ?1";

std::string checked_color(const json& v) {
  // A non-string colour counts as empty: set_tag then uses a default, while edi_tag stores the
  // empty colour as sent.
  std::string color = v.is_string() ? v.get<std::string>() : std::string();
  if (color.size() > kMaxColor) throw bad_input("The tag colour is too long");
  return color;
}

// The tag, when the caller belongs to its space; one answer for missing and foreign tags.
json visible_tag(store::Database& db, const std::string& me, const std::string& id) {
  auto row = db.query_one(kTagSelect, {id});
  if (!row || !is_project_member(db, me, store::text(*row, "project_id")))
    throw forbidden("No such tag");
  return tag_from_row(*row);
}

std::vector<std::string> tasks_of_tag(store::Database& db, const std::string& tag) {
  std::vector<std::string> out;
  for (const auto& r : db.query(kTasksOfTag, {tag})) out.push_back(store::text(r, "id"));
  return out;
}

// Each task once, even when it both lost and kept the tag.
void publish_all(const Services& services, const std::vector<std::string>& tasks) {
  std::set<std::string> sent_already;
  for (const auto& t : tasks)
    if (sent_already.insert(t).second) publish_task(services, t);
}

}  // namespace

json set_tag(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  auto project = id_arg(info, "project");
  if (!project || !is_project_member(db, me, *project)) throw forbidden("No such space");
  std::string name = bounded_text(text_arg(info, "name"), "The name", kMaxTagName);
  // isSprint defaults to false; it chooses the default colour below and is stored as 0 or 1.
  bool sprint = bool_arg(info, "isSprint").value_or(false);
  std::string color = checked_color(info.args.value("color", json()));
  if (color.empty()) color = sprint ? kListColor : kTagColor;
  std::string id = store::new_id();
  db.execute("INSERT INTO tags (id, project_id, name, color, is_sprint) VALUES (?, ?, ?, ?, ?)",
             {id, *project, name, color, static_cast<std::int64_t>(sprint)});
  // Read back through kTagSelect so the answer has the same shape as every other tag answer.
  return tag_from_row(*db.query_one(kTagSelect, {id}));
}

json edi_tag(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string id = id_arg(info, "id").value_or("");
  json tag = visible_tag(db, me, id);
  std::string project = tag["_projectId"];

  std::optional<std::string> name;
  if (sent(info, "name")) name = bounded_text(text_arg(info, "name"), "The name", kMaxTagName);
  std::optional<std::string> color;
  if (given(info, "color")) color = checked_color(info.args["color"]);
  // Leaving isSprint out keeps the tag's current kind.
  bool sprint = bool_arg(info, "isSprint").value_or(tag["isSprint"].get<bool>());
  std::optional<std::vector<std::string>> carriers;
  // Every task in the new list must be in the tag's space; the check runs before any write, so a
  // bad list changes nothing.
  if (given(info, "tasks")) {
    carriers = id_list_arg(info, "tasks");
    for (const auto& t : *carriers)
      if (project_of_task(db, t) != project)
        throw bad_input("A task of the list is not in the tag's space");
  }

  // Taken before the edit; these tasks are published too, since they may lose the tag.
  std::vector<std::string> changed = tasks_of_tag(db, id);
  // All writes run in one transaction, so a failure part-way leaves the tag and its carriers as
  // they were.
  db.transaction([&] {
    if (name) db.execute("UPDATE tags SET name = ? WHERE id = ?", {*name, id});
    if (color) db.execute("UPDATE tags SET color = ? WHERE id = ?", {*color, id});
    db.execute("UPDATE tags SET is_sprint = ? WHERE id = ?",
               {static_cast<std::int64_t>(sprint), id});
    // A tag that becomes a list (or a list that becomes a tag) is carried the new way.
    if (sprint != tag["isSprint"].get<bool>() && !carriers) carriers = changed;
    // Clears both ways of carrying, then attaches each task the tag's present way. Example: a tag
    // on tasks A and B turned into a list with no tasks argument: A and B lose their task_tags
    // rows and get sprint_id set to the tag.
    if (carriers) {
      db.execute("DELETE FROM task_tags WHERE tag_id = ?", {id});
      db.execute("UPDATE tasks SET sprint_id = NULL WHERE sprint_id = ?", {id});
      for (const auto& t : *carriers) {
        // Setting sprint_id takes the task off any other list it was on.
        if (sprint)
          db.execute("UPDATE tasks SET sprint_id = ? WHERE id = ?", {id, t});
        else
          db.execute("INSERT INTO task_tags (task_id, tag_id) VALUES (?, ?)", {t, id});
      }
      for (const auto& t : *carriers) changed.push_back(t);
    }
  });
  // Published after the transaction has run, so each event carries the stored state; publish_all
  // sends a task listed twice only once.
  publish_all(*ctx.services, changed);
  return tag_from_row(*db.query_one(kTagSelect, {id}));
}

json del_tag(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string id = id_arg(info, "id").value_or("");
  json tag = visible_tag(db, me, id);
  // Read before the delete, since afterwards nothing links these tasks to the tag.
  std::vector<std::string> carriers = tasks_of_tag(db, id);
  // Tasks let go of the tag with it: task_tags rows cascade, sprints are set to null.
  db.execute("DELETE FROM tags WHERE id = ?", {id});
  publish_all(*ctx.services, carriers);
  // The answer is the tag as it was before deletion.
  return tag;
}

json tag_tasks(const ResolveInfo& info) {
  json out = json::array();
  for (const auto& id : tasks_of_tag(db_of(info), info.parent.value("id", "")))
    if (auto task = load_task(db_of(info), id)) out.push_back(std::move(*task));
  return out;
}

}  // namespace brisklane::domain::tasks
