#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/graphql_app.hpp"
#include "app/worker_pool.hpp"
#include "calendar_sync/google_api.hpp"
#include "calendar_sync/sealed_token.hpp"

namespace brisklane::app {

// Keeps the events of users' chosen Google calendars fresh: a read of the agenda waits for an
// import when what is kept is older than a few minutes, so the agenda does not reach Google on
// every opening. Imports run on worker threads and are stored on the server's thread. Destroy
// it before the HTTP server (its jobs post to it).
class CalendarImport {
 public:
  CalendarImport(GraphqlApp& app, calendar_sync::SealingKey key);
  ~CalendarImport();
  CalendarImport(const CalendarImport&) = delete;
  CalendarImport& operator=(const CalendarImport&) = delete;

  // On the server's thread: runs `then` there once the user's chosen calendars are fresh, at
  // once when they already are, or when the import cannot start (what is kept is served).
  void refresh_then(const std::string& user_id, std::function<void()> then);

  const calendar_sync::SealingKey& key() const { return key_; }
  // The Google client's token endpoint and credentials, with configured replacements.
  calendar_sync::OAuthClientSettings client() const;

 private:
  GraphqlApp& app_;
  calendar_sync::SealingKey key_;
  // Readers waiting on a running import, by user; server's thread only.
  std::map<std::string, std::vector<std::function<void()>>> waiting_;
  WorkerPool workers_;  // last, so that it stops before the members its jobs use
};

// Whether a GraphQL request body may read imported calendar events. A plain text check: a
// false match only costs a look at what is kept.
bool reads_calendar_entries(const std::string& body);

}  // namespace brisklane::app
