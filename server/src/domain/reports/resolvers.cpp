/*
 * Answers two report queries. getReport checks that the caller belongs to every chosen space and
 * returns their task statistics between optional date bounds. getReports returns the stored daily
 * AI reports of the caller's team for one day. When that day has none and is not in the future, it
 * also asks the background writer to produce them for a later visit.
 */
#include "domain/reports/resolvers.hpp"

#include "domain/membership.hpp"
#include "domain/record_table.hpp"
#include "domain/reports/daily_reports.hpp"
#include "domain/reports/statistics.hpp"

namespace brisklane::domain::reports {

using gql::ResolveInfo;

namespace {

// This matches the limit named in get_report's error text, so change both together.
constexpr std::size_t kMaxStatisticSpaces = 10;

// _projectId carries the space id that the space reference bound below follows.
constexpr RecordField kReportFields[] = {
    {"__typename", "ReportType", field::Constant}, {"id", "id", field::Text},
    {"content", "content", field::TextOrNull},     {"dateStart", "date_start", field::TextOrNull},
    {"dateEnd", "date_end", field::TextOrNull},    {"_projectId", "project_id", field::TextOrNull},
};
static_assert(has_unique_names(kReportFields));

// An ISO-8601 date bound, or "" when left out. Anything else would compare as text against
// stored dates and quietly select the wrong tasks.
std::string date_bound(const ResolveInfo& info, const char* name) {
  std::string value = text_arg(info, name);
  if (value.empty()) return value;
  // Accepts 10 to 35 characters that start with a YYYY-MM-DD shape, so both a bare day and a full
  // timestamp pass.
  if (value.size() < 10 || value.size() > 35 || !is_day(value.substr(0, 10)))
    throw bad_input(std::string("The ") + name + " is not a date");
  return value;
}

json get_report(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::vector<std::string> projects = id_list_arg(info, "projects");
  // The size is checked before membership, so an oversized list costs no queries.
  if (projects.size() > kMaxStatisticSpaces) throw bad_input("Choose at most 10 spaces");
  for (const auto& project : projects)
    if (!is_project_member(db, me, project)) throw forbidden("No such space");
  json tasks = team_tasks(db, projects, date_bound(info, "startdate"), date_bound(info, "enddate"));
  return {{"__typename", "Stats"}, {"teamTasks", tasks}};
}

json get_reports(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& ctx = context_of(info);
  // This is checked first: without a provider no report could ever be written.
  if (!ctx.services->options.ai.configured())
    throw not_configured("AI reports are not configured on this service");
  auto& db = db_of(info);
  std::string team = caller_team(info);
  // A sent null falls back to today, because given treats null as not sent.
  std::string day = given(info, "date") ? text_arg(info, "date") : today();
  // YYYY-MM-DD text sorts in day order, which lets the plain string comparison with today()
  // further down hold future days back from report writing.
  if (!is_day(day)) throw bad_input("The date must be written YYYY-MM-DD");
  std::optional<std::string> project = id_arg(info, "project");
  // An absent project binds as "", and the query's "? = ''" test then lets every space through.
  if (project && !is_project_member(db, me, *project)) throw forbidden("No such space");
  // Reports of the spaces the caller belongs to only.
  json reports = records_from_rows(
      kReportFields,
      db.query("SELECT r.id, r.content, r.date_start, r.date_end, r.project_id FROM reports r JOIN "
               "project_members m ON m.project_id = r.project_id AND m.user_id = ? WHERE "
               "r.team_id = ? AND r.day = ? AND (? = '' OR r.project_id = ?) ORDER BY r.created_at",
               {me, team, day, project.value_or(""), project.value_or("")}));
  // A day that is over or under way gets its reports written once; they show on a later visit.
  if (reports.empty() && day <= today()) request_reports(db, team, day);
  return reports;
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getReport", get_report);
  area.field("Query", "getReports", get_reports);
  // The space field loads a Project through the shared loader only when a query selects it. A NULL
  // _projectId answers null.
  area.reference("ReportType", "space", "_projectId", "Project");
}

}  // namespace brisklane::domain::reports
