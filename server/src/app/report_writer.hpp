#pragma once

#include <set>
#include <string>
#include <utility>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"

namespace brisklane::app {

// Writes the AI's daily reports: gathers each space's activity on the server's thread, asks
// the provider on a worker thread, and stores the answer back on the server's thread. A team's
// day is written by one job at a time. Destroy it before the HTTP server (its jobs post to it).
class ReportWriter {
 public:
  explicit ReportWriter(GraphqlApp& app);
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  // On the server's thread.
  void write(const std::string& team_id, const std::string& day);

 private:
  GraphqlApp& app_;
  std::set<std::pair<std::string, std::string>> writing_;  // (team, day), server's thread only
  WorkerPool workers_;  // last, so that it stops before the members its jobs use
};

}  // namespace brisklane::app
