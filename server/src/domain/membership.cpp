/*
 * Answers membership and visibility questions with single-row existence queries: each check
 * selects a constant and turns the presence of a row into true. Most team checks accept only rows
 * with invited = 0, so a pending invitation does not count as membership, while is_team_user
 * accepts both. Some checks build on others, as may_see_task first finds the task's project and
 * then asks about project membership. No state is kept between calls; each call runs its own
 * queries on the database it is given.
 */
#include "domain/membership.hpp"

namespace brisklane::domain {

bool is_team_member(store::Database& db, const std::string& user_id, const std::string& team_id) {
  return db
      .query_one("SELECT 1 FROM team_members WHERE team_id = ? AND user_id = ? AND invited = 0",
                 {team_id, user_id})
      .has_value();
}

bool is_project_member(store::Database& db, const std::string& user_id,
                       const std::string& project_id) {
  return db
      .query_one("SELECT 1 FROM project_members WHERE project_id = ? AND user_id = ?",
                 {project_id, user_id})
      .has_value();
}

bool share_a_team(store::Database& db, const std::string& a, const std::string& b) {
  // A user always shares a team with themself, even with no team at all, so no query is run.
  if (a == b) return true;
  // Only a's row must have invited = 0; b may be just invited to the shared team, so swapping a
  // and b can change the answer.
  return db
      .query_one(
          "SELECT 1 FROM team_members x JOIN team_members y ON x.team_id = y.team_id "
          "WHERE x.user_id = ? AND x.invited = 0 AND y.user_id = ?",
          {a, b})
      .has_value();
}

// The first query trusts the stored current team only while the user still holds an accepted
// membership in it; a team they left or were only invited to yields no row.
std::optional<std::string> current_team_of(store::Database& db, const std::string& user_id) {
  auto row = db.query_one(
      "SELECT u.current_team_id AS team FROM users u JOIN team_members m ON m.team_id = "
      "u.current_team_id AND m.user_id = u.id AND m.invited = 0 WHERE u.id = ?",
      {user_id});
  if (row && !store::is_null(*row, "team")) return store::text(*row, "team");
  // Fall back to any team the user belongs to (the current one may have been left).
  row = db.query_one(
      "SELECT team_id AS team FROM team_members WHERE user_id = ? AND invited = 0 ORDER BY "
      "created_at LIMIT 1",
      {user_id});
  // The fallback takes the earliest-created accepted membership; none at all means the user has no
  // team yet.
  if (row) return store::text(*row, "team");
  return std::nullopt;
}

std::optional<std::string> team_of_project(store::Database& db, const std::string& project_id) {
  auto row = db.query_one("SELECT team_id FROM projects WHERE id = ?", {project_id});
  // None only when the project row itself is missing.
  if (!row) return std::nullopt;
  return store::text(*row, "team_id");
}

bool is_team_owner(store::Database& db, const std::string& user_id, const std::string& team_id) {
  return db
      .query_one(
          "SELECT 1 FROM team_members WHERE team_id = ? AND user_id = ? AND invited = 0 AND "
          "role = 'owner'",
          {team_id, user_id})
      .has_value();
}

bool is_team_user(store::Database& db, const std::string& user_id, const std::string& team_id) {
  // Unlike is_team_member, there is no invited filter, so a pending invitation is enough.
  return db
      .query_one("SELECT 1 FROM team_members WHERE team_id = ? AND user_id = ?", {team_id, user_id})
      .has_value();
}

std::optional<std::string> project_of_task(store::Database& db, const std::string& task_id) {
  auto row = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {task_id});
  if (!row) return std::nullopt;
  return store::text(*row, "project_id");
}

std::optional<std::string> project_of_state(store::Database& db, const std::string& state_id) {
  auto row = db.query_one("SELECT project_id FROM state_types WHERE id = ?", {state_id});
  if (!row) return std::nullopt;
  return store::text(*row, "project_id");
}

bool may_see_task(store::Database& db, const std::string& user_id, const std::string& task_id) {
  auto project = project_of_task(db, task_id);
  // A missing task gives false before any membership query runs.
  return project && is_project_member(db, user_id, *project);
}

bool is_privat_member(store::Database& db, const std::string& user_id,
                      const std::string& privat_id) {
  return db
      .query_one("SELECT 1 FROM privat_members WHERE privat_id = ? AND user_id = ?",
                 {privat_id, user_id})
      .has_value();
}

bool may_see_meetingroom(store::Database& db, const std::string& user_id,
                         const std::string& meetingroom_id) {
  // The room row must exist; then either a listed-user row or membership in the room's project is
  // enough, and user_id is bound once for each subquery.
  return db
      .query_one(
          "SELECT 1 FROM meetingrooms r WHERE r.id = ? AND (EXISTS (SELECT 1 FROM "
          "meetingroom_users u WHERE u.meetingroom_id = r.id AND u.user_id = ?) OR EXISTS "
          "(SELECT 1 FROM project_members p WHERE p.project_id = r.project_id AND p.user_id = "
          "?))",
          {meetingroom_id, user_id, user_id})
      .has_value();
}

bool may_see_folder(store::Database& db, const std::string& user_id, const std::string& folder_id) {
  // user_id is bound once for each of the three branches; the author branch applies only when both
  // project_id and task_id are NULL, so a folder with either is never opened to its author alone.
  return db
      .query_one(
          "SELECT 1 FROM folders f WHERE f.id = ? AND (f.project_id IN (SELECT project_id FROM "
          "project_members WHERE user_id = ?) OR f.task_id IN (SELECT t.id FROM tasks t JOIN "
          "project_members m ON m.project_id = t.project_id AND m.user_id = ?) OR "
          "(f.project_id IS NULL AND f.task_id IS NULL AND f.author_id = ?))",
          {folder_id, user_id, user_id, user_id})
      .has_value();
}

}  // namespace brisklane::domain
