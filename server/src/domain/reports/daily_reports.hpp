#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "domain/ai/provider.hpp"
#include "store/database.hpp"

namespace brisklane::domain::reports {

// What the AI is asked to sum up for one space and day.
struct ReportRequest {
  std::string team_id;
  std::string project_id;
  std::string day;  // YYYY-MM-DD (UTC)
  std::vector<ai::ChatTurn> turns;
};

// Whether `text` is a calendar day as YYYY-MM-DD.
bool is_day(const std::string& text);
// Today in UTC as YYYY-MM-DD.
std::string today();

// One request per shared space of the team that saw activity on `day` and has no report for
// it yet; empty when there is nothing to write.
std::vector<ReportRequest> pending_reports(store::Database& db, const std::string& team_id,
                                           const std::string& day);

// Starts writing the reports of a team's day in the background (the provider is slow). The
// service sets one writer per database when it starts with an AI provider; an empty writer
// removes it.
using ReportWriterFn = std::function<void(const std::string& team_id, const std::string& day)>;
void set_report_writer(const store::Database& db, ReportWriterFn writer);
// Asks the database's writer, if there is one; false when there is none.
bool request_reports(const store::Database& db, const std::string& team_id, const std::string& day);

// Stores the written report; a report of the same space and day already there is kept.
void store_report(store::Database& db, const ReportRequest& request, const std::string& content);

}  // namespace brisklane::domain::reports
