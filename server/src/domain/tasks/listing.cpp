/*
 * Builds one SELECT over tasks for list_tasks. It starts with a scope clause, then adds one
 * constant fragment per filter, pushing each outside value to params in the same order as its
 * placeholder. order_for and descending pick the ORDER BY from the sort and direction strings, and
 * created_at then id break ties before LIMIT and OFFSET. Each result row becomes a task record
 * through task_from_row.
 */
#include "domain/tasks/listing.hpp"

// GCC 12 reports a false "may be used uninitialized" inside std::variant's move constructor
// when a vector of SQL values grows; the values here are always constructed.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cctype>

#include "domain/resolver_kit.hpp"

namespace brisklane::domain::tasks {

namespace {

// LIMIT value used when first is absent, standing for no limit.
constexpr std::int64_t kNoLimit = 1000000000;

// Statement text is assembled only from the constant fragments below; every value that
// came from outside travels as a parameter.
constexpr const char* kInCallersSpaces =
    "t.project_id IN (SELECT pm.project_id FROM project_members pm JOIN projects p ON p.id = "
    "pm.project_id WHERE pm.user_id = ? AND p.team_id = ?)";
constexpr const char* kNotCompleted =
    "NOT EXISTS (SELECT 1 FROM state_types s WHERE s.id = t.state_id AND LOWER(s.value) = "
    "'completed')";
constexpr const char* kHasAssignee =
    "EXISTS (SELECT 1 FROM task_users u WHERE u.task_id = t.id AND u.user_id = ?)";
constexpr const char* kAssigneeCount =
    "(SELECT COUNT(*) FROM task_users u WHERE u.task_id = t.id) = ?";
constexpr const char* kCallersChat =
    "t.last_message IS NOT NULL AND (t.author_id = ? OR EXISTS (SELECT 1 FROM task_users u WHERE "
    "u.task_id = t.id AND u.user_id = ?) OR EXISTS (SELECT 1 FROM task_followers f WHERE "
    "f.task_id = t.id AND f.user_id = ?))";

// Bytes pass through unsigned char, so std::tolower never receives a negative value.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct Order {
  const char* key;  // ORDER BY fragment without direction
  bool descending;  // natural direction
  bool nulls_last;  // key may be NULL (deadline)
};

// With no explicit sort, the grouping decides, checked in this order: chat, column, recently, due
// date, assignees. For example, a duedate of today with no state gives t.position_duedate
// ascending.
Order order_for(const TaskQuery& q) {
  std::string sort = lower(q.sort);
  if (sort.empty() || sort == "default" || sort == "position") {
    if (q.only_chat) return {"t.last_message", true, false};
    if (q.state) return {"t.position_section", false, false};
    if (q.duedate && *q.duedate == "recently") return {"t.updated_at", true, false};
    if (q.duedate) return {"t.position_duedate", false, false};
    if (q.assignees) return {"t.position_asignee", false, false};
    return {"t.position_section", false, false};
  }
  if (sort == "name") return {"t.name COLLATE NOCASE", false, false};
  if (sort == "duedate" || sort == "deadline") return {"t.deadline", false, true};
  if (sort == "priority") return {"COALESCE(t.priority, 1)", false, false};
  if (sort == "created" || sort == "createdat") return {"t.created_at", true, false};
  if (sort == "updated" || sort == "updatedat") return {"t.updated_at", true, false};
  if (sort == "positionsection") return {"t.position_section", false, false};
  if (sort == "positionduedate") return {"t.position_duedate", false, false};
  if (sort == "positionasignee") return {"t.position_asignee", false, false};
  throw bad_input("Unknown sort: " + q.sort);
}

// An empty direction keeps the sort's natural one; "1" and "-1" are accepted as ascending and
// descending.
bool descending(const TaskQuery& q, const Order& order) {
  std::string d = lower(q.direction);
  if (d.empty()) return order.descending;
  if (d == "asc" || d == "ascending" || d == "1") return false;
  if (d == "desc" || d == "descending" || d == "-1") return true;
  throw bad_input("Unknown sort direction: " + q.direction);
}

}  // namespace

std::vector<json> list_tasks(store::Database& db, const TaskQuery& q, const DueDateWindow& w) {
  std::string sql = std::string("SELECT ") + kTaskColumns + " FROM tasks t WHERE ";
  store::Params params;
  // Without a project, the scope is every space of the team the viewer belongs to, binding viewer
  // and then team.
  if (q.project) {
    sql += "t.project_id = ?";
    params.push_back(*q.project);
  } else {
    sql += kInCallersSpaces;
    params.push_back(q.viewer);
    params.push_back(q.team);
  }
  if (q.only_chat) {
    sql += std::string(" AND ") + kCallersChat;
    // kCallersChat has three placeholders, all bound to the viewer: author, assignee and follower.
    for (int i = 0; i < 3; ++i) params.push_back(q.viewer);
  }
  if (q.state) {
    sql += " AND t.state_id = ?";
    params.push_back(*q.state);
  }
  // Each listed user must be assigned, and the assignee count must equal the list size, which
  // together ask for exactly that set. An empty list leaves only count = 0, which matches the
  // tasks nobody is assigned to.
  if (q.assignees) {
    for (const auto& user : *q.assignees) {
      sql += std::string(" AND ") + kHasAssignee;
      params.push_back(user);
    }
    sql += std::string(" AND ") + kAssigneeCount;
    params.push_back(static_cast<std::int64_t>(q.assignees->size()));
  }
  // "recently" adds no filter; it only changes the default order to updated_at descending.
  if (q.duedate && *q.duedate != "recently") {
    const std::string& c = *q.duedate;
    if (c == "unassigned") {
      sql += " AND t.deadline IS NULL";
    } else if (c == "overdue") {
      sql += " AND t.deadline < ?";
      params.push_back(w.today_start);
      // The overview lists the last two months of overdue work only.
      if (!q.project) {
        sql += " AND t.deadline >= ?";
        params.push_back(w.two_months_ago);
      }
    } else if (c == "today") {
      sql += " AND t.deadline >= ? AND t.deadline < ?";
      params.push_back(w.today_start);
      params.push_back(w.tomorrow_start);
    } else if (c == "next7days") {
      // next7days starts at tomorrow_start and must also be after now, up to and including
      // day7_start.
      sql += " AND t.deadline >= ? AND t.deadline > ? AND t.deadline <= ?";
      params.push_back(w.tomorrow_start);
      params.push_back(w.now);
      params.push_back(w.day7_start);
    } else if (c == "later") {
      sql += " AND t.deadline > ?";
      params.push_back(w.day7_start);
    } else {
      throw bad_input("Unknown due date: " + c);
    }
    // Every due-date filter leaves out tasks whose column value is completed, compared
    // case-insensitively.
    sql += std::string(" AND ") + kNotCompleted;
  }
  Order order = order_for(q);
  bool desc = descending(q, order);
  sql += " ORDER BY ";
  // "key IS NULL" sorts 0 before 1 ascending, so tasks with no deadline come last whatever the
  // chosen direction.
  if (order.nulls_last) sql += std::string(order.key) + " IS NULL, ";
  sql += std::string(order.key) + (desc ? " DESC" : " ASC");
  sql += ", t.created_at ASC, t.id ASC LIMIT ? OFFSET ?";
  params.push_back(q.first.value_or(kNoLimit));
  params.push_back(q.skip);

  std::vector<json> out;
  for (const auto& row : db.query(sql, params)) out.push_back(task_from_row(row));
  return out;
}

}  // namespace brisklane::domain::tasks
