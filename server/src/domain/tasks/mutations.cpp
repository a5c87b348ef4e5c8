/*
 * Implements the task create and edit mutations. set_task and edi_task first resolve the target
 * space and check every sent id against it, throwing before any write. All writes then run inside
 * one db.transaction, and only after it returns are the changed tasks published and new assignees
 * notified. The *_value helpers turn a sent JSON argument into a store::Value, mapping null to SQL
 * NULL and throwing bad_input on anything out of range. Client-chosen positions go through
 * place_task, which may renumber other tasks, and those ids are collected for publishing too.
 */
#include "domain/tasks/mutations.hpp"

#include <sodium.h>

#include <cmath>

#include "domain/membership.hpp"
#include "domain/resolver_kit.hpp"
#include "domain/tasks/assignment_notices.hpp"
#include "domain/tasks/due_date.hpp"
#include "domain/tasks/positions.hpp"
#include "domain/tasks/publish.hpp"
#include "domain/tasks/records.hpp"
#include "domain/tasks/recurrence.hpp"
#include "domain/tasks/task_store.hpp"

namespace brisklane::domain::tasks {

using gql::json;
using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxNameLength = 1000;
// Every thousand years is as far as a repetition sensibly reaches.
constexpr std::int64_t kMaxRepeatAmount = 1000;

// Strips spaces, tabs and line breaks at both ends; an all-blank string becomes empty, which
// checked_name then refuses.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

void require_member(store::Database& db, const std::string& me, const std::string& project) {
  // Answers as if the space did not exist when the caller is not a member.
  if (!is_project_member(db, me, project)) throw forbidden("No such space");
}

std::string checked_name(const json& value) {
  // A non-string name counts as empty, and the length limit is in bytes, measured after trimming.
  std::string name = value.is_string() ? trim(value.get<std::string>()) : std::string();
  if (name.empty()) throw bad_input("Task name cannot be empty");
  if (name.size() > kMaxNameLength) throw bad_input("Task name is too long");
  return name;
}

store::Value deadline_value(const json& v) {
  if (v.is_null()) return nullptr;
  // Stores the normalised UTC form so deadline text compares in time order in listing queries:
  // 2026-03-01T09:30+02:00 is stored as 2026-03-01T07:30:00.000Z.
  auto normal = v.is_string() ? normalise_iso(v.get<std::string>()) : std::nullopt;
  if (!normal) throw bad_input("Deadline is not a date");
  return *normal;
}

store::Value priority_value(const json& v) {
  if (v.is_null()) return nullptr;
  std::int64_t p = v.get<std::int64_t>();
  if (p < 0 || p > 3) throw bad_input("Priority must be 0 to 3");
  return p;
}

store::Value text_value(const json& v) {
  if (v.is_null()) return nullptr;
  return v.get<std::string>();
}

store::Value amount_value(const json& v) {
  if (v.is_null()) return nullptr;
  std::int64_t n = v.get<std::int64_t>();
  if (n < 0) throw bad_input("The repetition count cannot be negative");
  if (n > kMaxRepeatAmount) throw bad_input("The repetition count is too large");
  return n;
}

store::Value frequency_value(const json& v) {
  if (v.is_null()) return nullptr;
  std::string unit = v.get<std::string>();
  // An empty unit clears the repetition just as null does.
  if (unit.empty()) return nullptr;
  if (!repeat_unit(unit)) throw bad_input("Unknown repetition: " + unit);
  return unit;
}

store::Value length_value(const json& v) {
  if (v.is_null()) return nullptr;
  // Copies only the four known units that are present and not null, so {"hours": 2, "months": 1,
  // "days": null} is stored as {"hours":2}.
  json out = json::object();
  for (const char* unit : {"minutes", "hours", "days", "weeks"}) {
    if (!v.contains(unit) || v[unit].is_null()) continue;
    if (v[unit].get<std::int64_t>() < 0) throw bad_input("An estimate cannot be negative");
    out[unit] = v[unit];
  }
  return out.dump();
}

// Positions cannot be cleared, and NaN or infinity is refused; name only labels the error.
double position_value(const json& v, const char* name) {
  if (v.is_null()) throw bad_input(std::string(name) + " cannot be cleared");
  double d = v.get<double>();
  if (!std::isfinite(d)) throw bad_input(std::string(name) + " must be a number");
  return d;
}

// Base64 text, an array of byte values or the index-keyed object a byte array encodes to.
store::Value yjs_value(const json& v) {
  if (v.is_null()) return nullptr;
  store::Blob bytes;
  auto push = [&](const json& b) {
    if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
      throw bad_input("yjsState holds a value that is not a byte");
    bytes.push_back(static_cast<std::uint8_t>(b.get<int>()));
  };
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Decoded bytes never outnumber the Base64 characters, so a buffer of the text's length is
    // enough; it is cut to the decoded length afterwards.
    bytes.resize(s.size());
    std::size_t len = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), s.data(), s.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
      throw bad_input("yjsState is not Base64");
    bytes.resize(len);
  } else if (v.is_array()) {
    for (const auto& b : v) push(b);
  } else if (v.is_object()) {
    // Keys must run from "0" to size-1 with none missing: {"0": 7, "1": 9} gives bytes 7, 9, while
    // {"0": 7, "2": 9} is refused.
    for (std::size_t i = 0; i < v.size(); ++i) {
      auto key = std::to_string(i);
      if (!v.contains(key)) throw bad_input("yjsState is not a byte array");
      push(v[key]);
    }
  } else {
    throw bad_input("yjsState is not a byte array");
  }
  return bytes;
}

void check_state(store::Database& db, const std::string& state, const std::string& project) {
  if (project_of_state(db, state) != project)
    throw bad_input("The column does not belong to the task's space");
}

void check_users(store::Database& db, const std::vector<std::string>& users,
                 const std::string& project) {
  for (const auto& u : users)
    if (!is_project_member(db, u, project))
      throw bad_input("An assignee is not a member of the task's space");
}

void check_tag(store::Database& db, const std::string& tag, const std::string& project) {
  auto row = db.query_one("SELECT project_id FROM tags WHERE id = ?", {tag});
  if (!row || store::text(*row, "project_id") != project)
    throw bad_input("The tag does not belong to the task's space");
}

// The parent must be in the same space and not the task itself or one of its subtasks.
void check_parent(store::Database& db, const std::string& parent, const std::string& task,
                  const std::string& project) {
  if (project_of_task(db, parent) != project)
    throw bad_input("The parent task does not belong to the task's space");
  std::optional<std::string> cursor = parent;
  // Walks up from the proposed parent for at most 1000 steps; meeting the task means a cycle. If B
  // is A's subtask, making B the parent of A reads B, then B's parent A, and throws.
  for (int depth = 0; cursor && depth < 1000; ++depth) {
    if (*cursor == task) throw bad_input("A task cannot be its own parent");
    auto row = db.query_one("SELECT parent_id FROM tasks WHERE id = ?", {*cursor});
    cursor = row ? store::optional_text(*row, "parent_id") : std::nullopt;
  }
}

void attach_files(store::Database& db, const std::vector<std::string>& files,
                  const std::string& task, const std::string& project) {
  auto team = team_of_project(db, project);
  for (const auto& f : files) {
    // The file must belong to the space's team; matching no row refuses the whole request.
    if (db.execute("UPDATE files SET task_id = ? WHERE id = ? AND team_id = ?",
                   {task, f, team.value_or("")}) == 0)
      throw bad_input("No such file");
  }
}

void replace_users(store::Database& db, const std::string& task,
                   const std::vector<std::string>& users) {
  // Replaces the whole set: the old rows go first, then one row is inserted per user.
  db.execute("DELETE FROM task_users WHERE task_id = ?", {task});
  for (const auto& u : users)
    db.execute("INSERT INTO task_users (task_id, user_id) VALUES (?, ?)", {task, u});
}

void replace_tags(store::Database& db, const std::string& task,
                  const std::vector<std::string>& tags) {
  db.execute("DELETE FROM task_tags WHERE task_id = ?", {task});
  for (const auto& t : tags)
    db.execute("INSERT INTO task_tags (task_id, tag_id) VALUES (?, ?)", {task, t});
}

double next_position(store::Database& db, const char* sql, const std::string& scope) {
  auto row = db.query_one(sql, {scope});
  // The queries return MAX or 0 through COALESCE, so a new task goes one past the highest: 4.5
  // gives 5.5, and an empty scope gives 1.
  return row ? store::real(*row, "p") + 1 : 1;
}

std::optional<std::string> personal_space(store::Database& db, const std::string& me) {
  auto team = current_team_of(db, me);
  if (!team) return std::nullopt;
  // Finds the caller's own personal space in their current team, taking the earliest created if
  // there are several.
  auto row = db.query_one(
      "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id AND m.user_id = ? "
      "WHERE p.team_id = ? AND p.is_personal = 1 AND p.author_id = ? ORDER BY p.created_at LIMIT 1",
      {me, *team, me});
  if (!row) return std::nullopt;
  return store::text(*row, "id");
}

// Moves a task and its subtasks to another space; what belongs to the old space is let go.
void move_tree(store::Database& db, const std::string& task, const std::string& target) {
  // Each moved task lands in the target's first column, or in NULL when the target has none.
  auto first = first_state(db, target);
  auto rows = db.query(
      "WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT t.id FROM tasks t JOIN tree ON "
      "t.parent_id = tree.id) SELECT id FROM tree",
      {task});
  for (const auto& r : rows) {
    std::string id = store::text(r, "id");
    // Every task of the tree gets the target space, loses its sprint and draws a fresh id_code in
    // the target. Its tags are dropped, and assignees who are not members of the target are
    // removed.
    db.execute(
        "UPDATE tasks SET project_id = ?, state_id = ?, sprint_id = NULL, id_code = ? WHERE id = ?",
        {target, store::nullable(first), next_id_code(db, target), id});
    db.execute("DELETE FROM task_tags WHERE task_id = ?", {id});
    db.execute(
        "DELETE FROM task_users WHERE task_id = ? AND user_id NOT IN (SELECT user_id FROM "
        "project_members WHERE project_id = ?)",
        {id, target});
  }
  // Only the root leaves its old parent; subtasks keep their links to moved tasks.
  db.execute("UPDATE tasks SET parent_id = NULL WHERE id = ?", {task});
}

// Positions the client chose keep their order but never coincide with another task's.
void place_sent_positions(store::Database& db, const ResolveInfo& info, const std::string& task,
                          std::vector<std::string>& renumbered) {
  constexpr std::pair<const char*, Ordering> kFields[] = {
      {"positionSection", Ordering::Section},
      {"positionAsignee", Ordering::Asignee},
      {"positionDuedate", Ordering::Duedate},
  };
  for (const auto& [field, ordering] : kFields) {
    if (!sent(info, field)) continue;
    // place_task may shift other tasks to keep the order; their ids are gathered so the caller can
    // publish them after commit.
    auto placed = place_task(db, task, ordering, position_value(info.args[field], field));
    renumbered.insert(renumbered.end(), placed.renumbered.begin(), placed.renumbered.end());
  }
}

// Returns the task itself and all its descendants.
std::vector<std::string> subtree(store::Database& db, const std::string& task) {
  std::vector<std::string> out;
  for (const auto& r :
       db.query("WITH RECURSIVE tree(id) AS (SELECT ? UNION ALL SELECT t.id FROM tasks t JOIN "
                "tree ON t.parent_id = tree.id) SELECT id FROM tree",
                {task}))
    out.push_back(store::text(r, "id"));
  return out;
}

}  // namespace

json set_task(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  const json& a = info.args;

  // The name is checked first, before any database read.
  std::string name = checked_name(a.value("name", json()));
  // A client may choose the id; it must pass client_id_ok and must not exist yet.
  std::string id = id_arg(info, "id").value_or(store::new_id());
  if (!client_id_ok(id)) throw bad_input("A task id holds letters, digits and dashes only");
  if (db.query_one("SELECT 1 FROM tasks WHERE id = ?", {id}))
    throw bad_input("A task with this id already exists");

  auto state = id_arg(info, "stateProject");
  auto parent = id_arg(info, "parentTask");
  // Spaces are resolved in this order: the explicit project, then the column's space, then the
  // parent's space, then the caller's personal space.
  std::optional<std::string> project = id_arg(info, "project");
  if (!project && state) project = project_of_state(db, *state);
  if (!project && parent) project = project_of_task(db, *parent);
  if (!project) project = personal_space(db, me);
  if (!project) throw bad_input("Choose a space for the task");
  require_member(db, me, *project);

  // A sent column must belong to the space; otherwise the task takes the first column.
  if (state)
    check_state(db, *state, *project);
  else
    state = first_state(db, *project);
  if (parent) check_parent(db, *parent, id, *project);
  auto users = id_list_arg(info, "users");
  check_users(db, users, *project);
  auto tags = id_list_arg(info, "tags");
  for (const auto& t : tags) check_tag(db, t, *project);
  auto sprint = id_arg(info, "sprint");
  // The sprint id is looked up in tags and must belong to the same space.
  if (sprint) check_tag(db, *sprint, *project);
  auto files = id_list_arg(info, "files");

  std::string now = store::iso_now();
  std::vector<std::string> renumbered;
  db.transaction([&] {
    // An unsent position becomes one past the current maximum, within the column for section and
    // within the space for the other two.
    auto pos = [&](const char* field, const char* sql, const std::string& scope) {
      return sent(info, field) ? position_value(a[field], field) : next_position(db, sql, scope);
    };
    double section = pos("positionSection",
                         "SELECT COALESCE(MAX(position_section), 0) AS p FROM tasks WHERE "
                         "state_id = ?",
                         state.value_or(""));
    double asignee = pos("positionAsignee",
                         "SELECT COALESCE(MAX(position_asignee), 0) AS p FROM tasks WHERE "
                         "project_id = ?",
                         *project);
    double duedate = pos("positionDuedate",
                         "SELECT COALESCE(MAX(position_duedate), 0) AS p FROM tasks WHERE "
                         "project_id = ?",
                         *project);
    // Unsent optional fields insert as NULL; a converter that throws does so before the insert
    // runs.
    auto opt = [&](const char* field, store::Value (*convert)(const json&)) -> store::Value {
      return sent(info, field) ? convert(a[field]) : store::Value(nullptr);
    };
    db.execute(
        "INSERT INTO tasks (id, project_id, state_id, parent_id, sprint_id, author_id, id_code, "
        "name, color, logo, cover, priority, deadline, position_section, position_asignee, "
        "position_duedate, length, recurrent_frequency, recurrent_amount, yjs_state, updated, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)",
        {id,
         *project,
         store::nullable(state),
         store::nullable(parent),
         store::nullable(sprint),
         me,
         next_id_code(db, *project),
         name,
         opt("color", text_value),
         opt("logo", text_value),
         opt("cover", text_value),
         opt("priority", priority_value),
         opt("deadline", deadline_value),
         section,
         asignee,
         duedate,
         opt("length", length_value),
         opt("recurrentFrequency", frequency_value),
         opt("recurrentAmount", amount_value),
         opt("yjsState", yjs_value),
         now,
         now,
         now});
    replace_users(db, id, users);
    replace_tags(db, id, tags);
    attach_files(db, files, id, *project);
    sync_completion(db, id, now);
    // Sent positions were inserted as given and are now moved so they coincide with no other
    // task's position.
    place_sent_positions(db, info, id, renumbered);
  });
  // Publishes only after the transaction has returned.
  publish_task(*ctx.services, id);
  for (const auto& t : renumbered) publish_task(*ctx.services, t);
  // An empty previous list makes every assignee new.
  notify_assigned(*ctx.services, me, id, {}, users);
  return *load_task(db, id);
}

json edi_task(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  const json& a = info.args;
  std::string id = id_arg(info, "id").value_or("");
  auto current = project_of_task(db, id);
  // A missing task and one in a space the caller is not in give the same error.
  if (!current || !is_project_member(db, me, *current)) throw bad_input("Wrong Task");

  // project (as the client's move sends it) and newproject both name the target space.
  std::string project = *current;
  // The first field naming a space other than the current one wins, with newproject checked before
  // project; a project equal to the current space is no move.
  for (const char* field : {"newproject", "project"}) {
    if (auto target = id_arg(info, field); target && *target != *current) {
      project = *target;
      break;
    }
  }
  bool moving = project != *current;
  if (moving) require_member(db, me, project);

  // Column, parent, sprint and tags are checked against the target space, so after a move they
  // must belong there.
  auto state = id_arg(info, "stateProject");
  if (state) check_state(db, *state, project);
  auto parent = id_arg(info, "parentTask");
  if (parent) check_parent(db, *parent, id, project);
  auto sprint = id_arg(info, "sprint");
  if (sprint) check_tag(db, *sprint, project);
  auto users = id_list_arg(info, "users");
  // Assignees are checked only when the field was sent, since only then are they replaced.
  if (sent(info, "users")) check_users(db, users, project);
  auto tags = id_list_arg(info, "tags");
  for (const auto& t : tags) check_tag(db, t, project);
  auto files = id_list_arg(info, "files");
  std::optional<std::string> name;
  if (sent(info, "name")) name = checked_name(a["name"]);

  std::string now = store::iso_now();
  std::vector<std::string> touched = {id};
  std::vector<std::string> renumbered;
  std::optional<std::string> next_occurrence;
  // Read before the transaction so the notice can tell new assignees from previous ones.
  const auto assigned_before = assignees_of(db, id);
  db.transaction([&] {
    // Captured before any change, so only a move into a completed column triggers a repetition.
    const bool was_completed = in_completed_column(db, id);
    if (moving) {
      // The subtree is listed before the move, so every moved task is stamped and published.
      touched = subtree(db, id);
      move_tree(db, id, project);
    }
    // Binds the value and then the task id to the two placeholders.
    auto set = [&](const char* sql, store::Value v) { db.execute(sql, {std::move(v), id}); };
    if (name) set("UPDATE tasks SET name = ? WHERE id = ?", *name);
    if (sent(info, "stateProject")) {
      // A task always sits in a column: null puts it in the leftmost one.
      set("UPDATE tasks SET state_id = ? WHERE id = ?",
          store::nullable(state ? state : first_state(db, project)));
    }
    if (sent(info, "parentTask"))
      set("UPDATE tasks SET parent_id = ? WHERE id = ?", store::nullable(parent));
    if (sent(info, "sprint"))
      set("UPDATE tasks SET sprint_id = ? WHERE id = ?", store::nullable(sprint));
    if (sent(info, "color")) set("UPDATE tasks SET color = ? WHERE id = ?", text_value(a["color"]));
    if (sent(info, "logo")) set("UPDATE tasks SET logo = ? WHERE id = ?", text_value(a["logo"]));
    if (sent(info, "cover")) set("UPDATE tasks SET cover = ? WHERE id = ?", text_value(a["cover"]));
    if (sent(info, "priority"))
      set("UPDATE tasks SET priority = ? WHERE id = ?", priority_value(a["priority"]));
    if (sent(info, "deadline"))
      set("UPDATE tasks SET deadline = ? WHERE id = ?", deadline_value(a["deadline"]));
    if (sent(info, "length"))
      set("UPDATE tasks SET length = ? WHERE id = ?", length_value(a["length"]));
    if (sent(info, "recurrentFrequency"))
      set("UPDATE tasks SET recurrent_frequency = ? WHERE id = ?",
          frequency_value(a["recurrentFrequency"]));
    if (sent(info, "recurrentAmount"))
      set("UPDATE tasks SET recurrent_amount = ? WHERE id = ?", amount_value(a["recurrentAmount"]));
    place_sent_positions(db, info, id, renumbered);
    if (sent(info, "users")) replace_users(db, id, users);
    if (sent(info, "tags")) replace_tags(db, id, tags);
    // Runs even when files was not sent; an empty list changes nothing.
    attach_files(db, files, id, project);
    for (const auto& t : touched) {
      db.execute("UPDATE tasks SET updated = ?, updated_at = ? WHERE id = ?", {now, now, t});
      // Each touched task, which is the whole subtree after a move, gets the timestamps and has
      // its completion synced.
      sync_completion(db, t, now);
    }
    // Only a change from not completed to completed repeats the task; editing a task already in
    // the completed column does not.
    if (!was_completed && in_completed_column(db, id))
      next_occurrence = repeat_completed_task(db, id, now);
  });
  if (next_occurrence) publish_task(*ctx.services, *next_occurrence);
  for (const auto& t : touched) publish_task(*ctx.services, t);
  for (const auto& t : renumbered) publish_task(*ctx.services, t);
  // Assignees are notified only when the list was sent, compared against the set read before the
  // edit.
  if (sent(info, "users")) notify_assigned(*ctx.services, me, id, assigned_before, users);
  return *load_task(db, id);
}

}  // namespace brisklane::domain::tasks
