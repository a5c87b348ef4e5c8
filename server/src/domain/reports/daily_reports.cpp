/*
 * Prepares and stores AI-written daily stand-up reports per shared space. pending_reports finds a
 * team's spaces that lack a report for a day and gathers that day's task changes and chat messages
 * into text. It turns each into a system turn and a user turn for the provider, and store_report
 * saves the written result. A process-wide map keyed by database address holds the background
 * writer that request_reports hands a team and day to, so callers need no handle on the provider.
 */
#include "domain/reports/daily_reports.hpp"

#include <cctype>
#include <ctime>
#include <map>
#include <mutex>

namespace brisklane::domain::reports {

namespace {

// Enough activity for a stand-up; a busier day is summed up from its latest lines.
constexpr int kMaxLines = 60;

// Writes one line per task changed and per text message within the UTC day, newest first, each
// list cut at kMaxLines. It returns "" when the space was quiet, and callers use that to skip the
// space.
std::string activity_of(store::Database& db, const std::string& project_id,
                        const std::string& day) {
  // The bounds are in the stored ISO-8601 form, so BETWEEN compares them as text and covers the
  // whole day down to the millisecond.
  std::string from = day + "T00:00:00.000Z", to = day + "T23:59:59.999Z";
  std::string text;
  // A task counts as new when it was created at or after the day's start; otherwise it was only
  // changed that day.
  for (const auto& r : db.query(
           "SELECT t.name, s.value AS state, t.created_at >= ? AS created FROM tasks t LEFT JOIN "
           "state_types s ON s.id = t.state_id WHERE t.project_id = ? AND t.updated_at BETWEEN ? "
           "AND ? ORDER BY t.updated_at DESC LIMIT ?",
           {from, project_id, from, to, static_cast<std::int64_t>(kMaxLines)}))
    text += std::string(store::boolean(r, "created") ? "- New task: " : "- Task changed: ") +
            store::text(r, "name") + " (" + store::optional_text(r, "state").value_or("no column") +
            ")\n";
  // Only text messages are read. Each body is cut to 400 bytes, and an author without a first
  // name, or with no user row at all, reads as "Someone".
  for (const auto& r : db.query(
           "SELECT COALESCE(u.firstname, 'Someone') AS who, m.body FROM messages m LEFT JOIN users "
           "u ON u.id = m.author_id WHERE m.project_id = ? AND m.created_at BETWEEN ? AND ? AND "
           "m.type = 'text' ORDER BY m.created_at DESC LIMIT ?",
           {project_id, from, to, static_cast<std::int64_t>(kMaxLines)}))
    text += "- Message from " + store::text(r, "who") + ": " +
            store::optional_text(r, "body").value_or("").substr(0, 400) + "\n";
  return text;
}

// Guards every read and write of the writers map below.
std::mutex writers_mutex;
// Keyed by the database's address, so each database has at most one writer.
std::map<const store::Database*, ReportWriterFn> writers;

}  // namespace

void set_report_writer(const store::Database& db, ReportWriterFn writer) {
  std::lock_guard lock(writers_mutex);
  // An empty function removes the entry instead of being stored, so request_reports never finds an
  // empty writer.
  if (writer)
    writers[&db] = std::move(writer);
  else
    writers.erase(&db);
}

bool request_reports(const store::Database& db, const std::string& team_id,
                     const std::string& day) {
  ReportWriterFn writer;
  {
    std::lock_guard lock(writers_mutex);
    auto it = writers.find(&db);
    if (it == writers.end()) return false;
    // The writer is copied out so that it runs after the lock is released. A slow writer then
    // blocks no other lookup, and a writer that calls set_report_writer cannot deadlock.
    writer = it->second;
  }
  writer(team_id, day);
  return true;
}

bool is_day(const std::string& text) {
  // Only the shape is checked: a month of 13 or a day of 00 still passes.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

std::string today() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char out[11];
  // Ten characters plus the terminator fill out exactly.
  std::strftime(out, sizeof out, "%Y-%m-%d", &utc);
  return out;
}

std::vector<ReportRequest> pending_reports(store::Database& db, const std::string& team_id,
                                           const std::string& day) {
  std::vector<ReportRequest> out;
  // Personal spaces are left out, and so is any space that already has a report for that day.
  for (const auto& p : db.query(
           "SELECT id, name FROM projects WHERE team_id = ? AND is_personal = 0 AND id NOT IN "
           "(SELECT project_id FROM reports WHERE team_id = ? AND day = ? AND project_id IS NOT "
           "NULL)",
           {team_id, team_id, day})) {
    std::string activity = activity_of(db, store::text(p, "id"), day);
    if (activity.empty()) continue;
    ReportRequest request{team_id, store::text(p, "id"), day, {}};
    request.turns.push_back(
        {"system",
         "You write the daily stand-up report of a team's space in Markdown: what moved, what "
         "is new, what the team discussed, and what needs attention next. Be brief and factual; "
         "use only the activity given."});
    request.turns.push_back({"user", "Space: " + store::text(p, "name") + "\nDay: " + day +
                                         "\nActivity:\n" + activity});
    out.push_back(std::move(request));
  }
  return out;
}

void store_report(store::Database& db, const ReportRequest& request, const std::string& content) {
  // The conflict clause turns a second report for the same space and day into a no-op, so
  // overlapping runs keep the first one. The start and end span the whole UTC day.
  db.execute(
      "INSERT INTO reports (id, team_id, project_id, content, date_start, date_end, day, "
      "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (project_id, day) DO NOTHING",
      {store::new_id(), request.team_id, request.project_id, content,
       request.day + "T00:00:00.000Z", request.day + "T23:59:59.999Z", request.day,
       store::iso_now()});
}

}  // namespace brisklane::domain::reports
