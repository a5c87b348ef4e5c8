/*
 * Imports Google Calendar events for a user on worker threads and stores them on the server's
 * thread. refresh_then looks up the user's accounts kept longer than kFreshSeconds, queues one job
 * that imports each of them, and parks the caller's continuation in waiting_; a later caller for
 * the same user joins that list instead of starting another import. Each account import unseals
 * its access token, renews it with the refresh token when it is missing, near expiry or refused,
 * then fetches each calendar's events for a window of about three months. The job hands its
 * outcomes back through app_.defer, which stores them and then runs every waiting continuation.
 */
#include "app/calendar_import.hpp"

#include <chrono>

#include "auth/oauth.hpp"
#include "config/log.hpp"
#include "domain/calendars/sync_store.hpp"

namespace brisklane::app {
namespace {

namespace sync = calendar_sync;
using domain::calendars::AccountToImport;
using domain::calendars::ImportOutcome;

// The cutoff given to accounts_to_import is now minus 300 seconds.
constexpr std::int64_t kFreshSeconds = 5 * 60;
// A token that expires within the next 60 seconds is renewed before use, so it cannot run out
// during the fetches.
constexpr std::int64_t kRenewMarginSeconds = 60;
constexpr std::size_t kImportThreads = 2;
// Beyond 64 queued jobs, submit refuses, and refresh_then serves what is already kept.
constexpr std::size_t kMaxWaitingImports = 64;

const char* const kRevokedText =
    "Google no longer allows access to this account's calendars. Remove the account and "
    "connect it again.";
const char* const kUnreachableText =
    "Google Calendar could not be reached; the events shown may be out of date.";

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string day_text(std::chrono::year_month_day day) {
  // Midnight UTC in ISO 8601 form; 32 bytes holds any four-digit year with room to spare.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT00:00:00Z", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// The agenda shows the previous, current and next month; a day more on each side covers
// every time zone.
std::pair<std::string, std::string> import_window(std::int64_t now) {
  using namespace std::chrono;
  year_month_day today{floor<days>(sys_seconds{seconds{now}})};
  year_month first = today.year() / today.month();
  // For a day in March: the first of February minus a day gives 31 January.
  sys_days from = sys_days{(first - months{1}) / 1} - days{1};
  // The first of May plus a day gives 2 May, so the window runs one day past the end of April.
  sys_days to = sys_days{(first + months{2}) / 1} + days{1};
  return {day_text(year_month_day{from}), day_text(year_month_day{to})};
}

// One account's import, on a worker: renews the access token when it is about to expire (or
// Google refused it), then fetches each calendar's events.
ImportOutcome import_account(const AccountToImport& account, const sync::SealingKey& key,
                             const sync::OAuthClientSettings& client, const std::string& api,
                             const std::atomic<bool>& cancel) {
  ImportOutcome out;
  out.account_id = account.id;
  const std::int64_t now = unix_now();
  // An empty result means the stored token could not be unsealed, which forces a renewal below.
  auto access = sync::unseal(key, account.sealed_access);
  bool renewed = false;
  // On success it records the new sealed token and its expiry in the outcome. On failure it sets
  // the user-facing error: revoked when no refresh token is stored or Google refused it, and
  // unreachable otherwise.
  auto renew = [&]() -> bool {
    auto refresh = sync::unseal(key, account.sealed_refresh);
    if (!refresh || refresh->empty()) {
      out.error = kRevokedText;
      return false;
    }
    auto renewal = sync::renew_access(client, *refresh, cancel, now);
    if (!renewal.access) {
      log::warn("calendar import of account " + account.id + ": " + renewal.failure.detail);
      out.error = renewal.failure.revoked ? kRevokedText : kUnreachableText;
      return false;
    }
    access = renewal.access->token;
    out.sealed_access = sync::seal(key, renewal.access->token);
    out.access_expires_at = renewal.access->expires_at;
    renewed = true;
    return true;
  };
  // When the token cannot be used and renewal fails, every calendar is still listed as attempted,
  // with no entries and the error set.
  if ((!access || account.access_expires_at < now + kRenewMarginSeconds) && !renew()) {
    for (const auto& c : account.calendars) out.attempted.push_back(c.id);
    return out;
  }
  auto [from, to] = import_window(now);
  for (const auto& calendar : account.calendars) {
    out.attempted.push_back(calendar.id);
    // After the first failure, the remaining calendars are only marked as attempted and are not
    // fetched.
    if (!out.error.empty()) continue;
    auto list = sync::fetch_entries(api, *access, calendar.googleid, from, to, cancel);
    // A refusal triggers one renewal and one retry, and only when the token was not already
    // renewed during this import.
    if (!list.entries && list.failure.revoked && !renewed && renew())
      list = sync::fetch_entries(api, *access, calendar.googleid, from, to, cancel);
    if (!list.entries) {
      log::warn("calendar import of account " + account.id + ": " + list.failure.detail);
      if (out.error.empty()) out.error = list.failure.revoked ? kRevokedText : kUnreachableText;
      continue;
    }
    out.entries.emplace_back(calendar.id, std::move(*list.entries));
  }
  return out;
}

}  // namespace

CalendarImport::CalendarImport(GraphqlApp& app, sync::SealingKey key)
    : app_(app), key_(key), workers_(kImportThreads, kMaxWaitingImports) {}

CalendarImport::~CalendarImport() = default;

sync::OAuthClientSettings CalendarImport::client() const {
  const auto& google = app_.services.options.google;
  std::string endpoint = google.token_endpoint;
  // An empty configured endpoint falls back to the built-in Google provider's endpoint.
  if (endpoint.empty()) endpoint = auth::oauth::find_provider("google")->token_endpoint;
  return {endpoint, google.client_id, google.client_secret};
}

void CalendarImport::refresh_then(const std::string& user_id, std::function<void()> then) {
  // An import for this user is already running, so this caller waits on it instead of starting
  // another.
  if (auto running = waiting_.find(user_id); running != waiting_.end()) {
    running->second.push_back(std::move(then));
    return;
  }
  auto accounts =
      domain::calendars::accounts_to_import(app_.services.db, user_id, unix_now() - kFreshSeconds);
  // When nothing is stale or Google is not configured, the continuation runs at once on what is
  // kept.
  if (accounts.empty() || !app_.services.options.google.configured()) return then();
  // Registered before submit, so a caller arriving while the job runs joins this list.
  waiting_[user_id].push_back(std::move(then));
  bool queued = workers_.submit(
      [this, user_id, accounts = std::move(accounts), client = client(),
       api = app_.services.options.google_calendar_api](const std::atomic<bool>& stopping) {
        std::vector<ImportOutcome> outcomes;
        for (const auto& account : accounts)
          outcomes.push_back(import_account(account, key_, client, api, stopping));
        // Storing the outcomes and resuming the readers happens on the server's thread, the only
        // thread that touches waiting_.
        app_.defer([this, user_id, outcomes = std::move(outcomes)] {
          const std::int64_t now = unix_now();
          for (const auto& outcome : outcomes) {
            // A failed store is logged; it does not stop the other outcomes or leave the readers
            // waiting.
            try {
              domain::calendars::store_import(app_.services.db, outcome, now);
            } catch (const std::exception& e) {
              log::error("storing a calendar import failed: " + std::string(e.what()));
            }
          }
          // The list is moved out before any reader runs, so a reader that calls refresh_then
          // again starts a new entry instead of appending to the list being run.
          auto readers = std::move(waiting_[user_id]);
          waiting_.erase(user_id);
          for (auto& reader : readers) reader();
        });
      });
  // The pool refused the job, so the readers are released at once on what is stored.
  if (!queued) {
    auto readers = std::move(waiting_[user_id]);
    waiting_.erase(user_id);
    for (auto& reader : readers) reader();
  }
}

bool reads_calendar_entries(const std::string& body) {
  return body.find("getEventsCalendar") != std::string::npos;
}

}  // namespace brisklane::app
