/*
 * Writes each team's pending daily reports with the configured AI provider. The constructor
 * registers write as the database's report-writer callback, and the destructor removes it. write
 * runs on the server's thread: it collects the day's pending requests, marks the (team, day) pair
 * as in progress and queues one job. The job streams each request to the provider, then defers to
 * the server's thread to store the non-empty answers and clear the mark.
 */
#include "app/report_writer.hpp"

#include <memory>

#include "config/log.hpp"
#include "domain/ai/provider.hpp"
#include "domain/reports/daily_reports.hpp"

namespace brisklane::app {

// One worker with up to 16 waiting jobs, so reports are written one team-day at a time.
ReportWriter::ReportWriter(GraphqlApp& app) : app_(app), workers_(1, 16) {
  domain::reports::set_report_writer(
      app_.services.db,
      [this](const std::string& team, const std::string& day) { write(team, day); });
}

ReportWriter::~ReportWriter() {
  domain::reports::set_report_writer(app_.services.db, nullptr);
}

void ReportWriter::write(const std::string& team_id, const std::string& day) {
  auto key = std::make_pair(team_id, day);
  // A pair already being written is skipped; its pending requests are read again on a later call.
  if (writing_.count(key)) return;
  auto requests = std::make_shared<std::vector<domain::reports::ReportRequest>>(
      domain::reports::pending_reports(app_.services.db, team_id, day));
  if (requests->empty()) return;
  writing_.insert(key);
  bool queued = workers_.submit([this, key, requests](const std::atomic<bool>& stopping) {
    auto answers = std::make_shared<std::vector<std::string>>();
    for (const auto& request : *requests) {
      std::string text;
      auto outcome = domain::ai::stream_chat(
          app_.services.options.ai, request.turns, [&stopping] { return stopping.load(); },
          [&text](std::string_view piece) {
            text.append(piece);
            return true;
          });
      // An incomplete or stopped stream leaves an empty text, which is skipped when storing;
      // answers stays index-aligned with requests.
      if (outcome.kind != domain::ai::StreamOutcome::Kind::Complete) {
        if (!outcome.reason.empty()) log::warn("a daily report was not written: " + outcome.reason);
        text.clear();
      }
      answers->push_back(std::move(text));
    }
    app_.defer([this, key, requests, answers] {
      for (std::size_t i = 0; i < requests->size(); ++i)
        if (!(*answers)[i].empty())
          domain::reports::store_report(app_.services.db, (*requests)[i], (*answers)[i]);
      writing_.erase(key);
    });
  });
  // When the pool refuses the job, the mark is dropped so a later call can try again.
  if (!queued) writing_.erase(key);
}

}  // namespace brisklane::app
