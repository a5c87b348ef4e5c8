/*
 * Serves the queries and mutations on a space's board columns (state_types rows). Each resolver
 * requires a signed-in user and checks project membership before it reads or writes. Multi-row
 * writes run in one transaction, and results are reloaded through load_state. Deleting a column
 * reassigns its tasks and republishes each moved task once the move is done.
 */
#include "domain/states/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/resolver_kit.hpp"
#include "domain/states/records.hpp"
#include "domain/tasks/publish.hpp"

namespace brisklane::domain::states {

using gql::ResolveInfo;

namespace {

constexpr std::size_t kMaxNameLength = 200;
constexpr std::int64_t kMinIcon = 1;
constexpr std::int64_t kMaxIcon = 12;

std::string checked_value(const json& v) {
  // A non-string value counts as empty and is refused below.
  std::string s = v.is_string() ? v.get<std::string>() : std::string();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  // Leading spaces go here, after trailing spaces, CR and LF above; "  To do \n" becomes "To do",
  // while tabs stay.
  auto b = s.find_first_not_of(' ');
  s = b == std::string::npos ? std::string() : s.substr(b);
  if (s.empty()) throw bad_input("The section needs a name");
  // The limit counts bytes of the string, not characters.
  if (s.size() > kMaxNameLength) throw bad_input("The section name is too long");
  return s;
}

std::int64_t checked_icon(const json& v) {
  // Only JSON integers pass, so 3.0 is refused as well.
  if (!v.is_number_integer()) throw bad_input("The icon must be 1 to 12");
  std::int64_t icon = v.get<std::int64_t>();
  if (icon < kMinIcon || icon > kMaxIcon) throw bad_input("The icon must be 1 to 12");
  return icon;
}

// The column's space, when the caller belongs to it.
std::string visible_state_project(store::Database& db, const std::string& me,
                                  const std::string& state) {
  auto project = project_of_state(db, state);
  // A missing column and a column in someone else's space get the same error.
  if (!project || !is_project_member(db, me, *project)) throw forbidden("No such column");
  return *project;
}

json get_states_project(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  auto project = id_arg(info, "project");
  if (!project) {
    // Without a space: the caller's personal space, as the board shows it.
    auto team = current_team_of(db, me);
    // Picks the oldest personal space, by created_at, that the caller authored and belongs to in
    // their current team.
    auto row = db.query_one(
        "SELECT p.id FROM projects p JOIN project_members m ON m.project_id = p.id AND m.user_id "
        "= ? WHERE p.team_id = ? AND p.is_personal = 1 AND p.author_id = ? ORDER BY p.created_at "
        "LIMIT 1",
        {me, team.value_or(""), me});
    // With no such space, the caller gets an empty column list rather than an error.
    if (!row) return json::array();
    project = store::text(*row, "id");
  }
  // Checked again even for the looked-up space; for an explicit space id, this is the only access
  // check.
  if (!is_project_member(db, me, *project)) throw forbidden("No such space");
  return states_of_project(db, *project);
}

json create_state(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  auto project = id_arg(info, "project");
  if (!project || !is_project_member(db, me, *project)) throw forbidden("No such space");
  std::string value = checked_value(info.args.value("value", json()));
  std::int64_t position = 0;
  // An integer position is used as sent, even if another column already has it. Otherwise the
  // column goes after the last one: positions 1, 2, 5 give 6, and an empty space gives 0 + 1 = 1.
  if (auto p = info.args.value("position", json()); p.is_number_integer()) {
    position = p.get<std::int64_t>();
  } else {
    auto row = db.query_one(
        "SELECT COALESCE(MAX(position), 0) + 1 AS p FROM state_types WHERE project_id = ?",
        {*project});
    position = row ? store::integer(*row, "p") : 1;
  }
  std::string id = store::new_id();
  // New columns start with icon 1 and no color.
  db.execute(
      "INSERT INTO state_types (id, project_id, value, position, icon, date) VALUES (?, ?, ?, ?, "
      "1, ?)",
      {id, *project, value, position, store::iso_now()});
  return *load_state(db, id);
}

json update_state(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string state = id_arg(info, "state").value_or("");
  // Only the access check matters here; it throws for a missing or foreign column before any input
  // is parsed.
  visible_state_project(db, me, state);
  std::optional<std::string> value;
  std::optional<std::int64_t> icon, position;
  // Every argument is validated before the transaction, so a bad icon leaves an accepted name
  // unwritten. A sent null value, icon or position is refused.
  if (sent(info, "value")) value = checked_value(info.args["value"]);
  if (sent(info, "icon")) icon = checked_icon(info.args["icon"]);
  if (sent(info, "position")) {
    if (!info.args["position"].is_number_integer())
      throw bad_input("The position must be a number");
    position = info.args["position"].get<std::int64_t>();
  }
  db.transaction([&] {
    if (value) db.execute("UPDATE state_types SET value = ? WHERE id = ?", {*value, state});
    if (icon) db.execute("UPDATE state_types SET icon = ? WHERE id = ?", {*icon, state});
    if (position)
      db.execute("UPDATE state_types SET position = ? WHERE id = ?", {*position, state});
  });
  return *load_state(db, state);
}

// A space keeps at least one column, and the tasks of a deleted column move to the leftmost
// remaining one rather than falling off the board.
json delete_state(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  std::string state = id_arg(info, "state").value_or("");
  std::string project = visible_state_project(db, me, state);
  // Loaded before deletion so the reply can return the removed column.
  json deleted = *load_state(db, state);
  std::vector<std::string> moved;
  db.transaction([&] {
    // The leftmost other column, with rowid as tie-break, receives the tasks; when there is none,
    // the throw comes before any write.
    auto target = db.query_one(
        "SELECT id FROM state_types WHERE project_id = ? AND id <> ? ORDER BY position, rowid "
        "LIMIT 1",
        {project, state});
    if (!target) throw bad_input("A space needs at least one section");
    std::string to = store::text(*target, "id");
    // Ids are gathered before the move, since afterwards no task still points at the old column.
    for (const auto& r : db.query("SELECT id FROM tasks WHERE state_id = ?", {state}))
      moved.push_back(store::text(r, "id"));
    std::string now = store::iso_now();
    // Moving into a completion column keeps an existing completed_at or stamps now; moving
    // anywhere else clears it.
    db.execute(
        "UPDATE tasks SET state_id = ?, updated_at = ?, completed_at = CASE WHEN EXISTS (SELECT 1 "
        "FROM state_types s WHERE s.id = ? AND LOWER(s.value) = 'completed') THEN "
        "COALESCE(completed_at, ?) ELSE NULL END WHERE state_id = ?",
        {to, now, to, now, state});
    db.execute("DELETE FROM state_types WHERE id = ?", {state});
  });
  // Published after the transaction has run.
  for (const auto& t : moved) tasks::publish_task(*ctx.services, t);
  return deleted;
}

json update_states(const ResolveInfo& info) {
  auto& ctx = context_of(info);
  auto& db = ctx.services->db;
  const std::string& me = require_user(ctx);
  const json ids = info.args.value("ids", json::array());
  const json positions = info.args.value("positions", json::array());
  // Missing lists default to empty, so a call with neither updates nothing and returns true.
  if (!ids.is_array() || !positions.is_array() || ids.size() != positions.size())
    throw bad_input("ids and positions must be lists of the same length");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!ids[i].is_string() || !positions[i].is_number_integer())
      throw bad_input("ids and positions cannot hold empty entries");
    // Every id is checked before any write, so one unknown or foreign id refuses the whole
    // reorder.
    visible_state_project(db, me, ids[i].get<std::string>());
  }
  db.transaction([&] {
    for (std::size_t i = 0; i < ids.size(); ++i)
      db.execute("UPDATE state_types SET position = ? WHERE id = ?",
                 {positions[i].get<std::int64_t>(), ids[i].get<std::string>()});
  });
  return true;
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getStatesProject", get_states_project);
  area.field("Mutation", "createState", create_state);
  area.field("Mutation", "updateState", update_state);
  area.field("Mutation", "deleteState", delete_state);
  area.field("Mutation", "updateStates", update_states);

  // Loads StateType records by id; the third argument is ignored.
  area.provide("StateType", [](store::Database& db, const std::string& id, const std::string&) {
    return load_state(db, id);
  });
}

}  // namespace brisklane::domain::states
