// Include as "calendar_sync/google_api.hpp"; part of the CMake target brisklane_calendar_sync.
// The few calls of the Google Calendar API (v3) the agenda needs, and the renewal of an access
// token. Every call is a network call: run them off the request thread. Failures come back as
// values whose `detail` is fit for the log (never a token).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisklane::calendar_sync {

// Google's own API address; a setting may replace it (tests point it at a fake).
inline constexpr const char* kGoogleCalendarApi = "https://www.googleapis.com/calendar/v3";
// What a calendar connection asks Google for besides the sign-in scopes.
inline constexpr const char* kCalendarScope =
    "openid email profile https://www.googleapis.com/auth/calendar.readonly";

struct Failure {
  // Google no longer accepts the account's grant (revoked, or the password changed): only a
  // new connection helps.
  bool revoked = false;
  std::string detail;
};

struct AccessToken {
  std::string token;
  std::int64_t expires_at = 0;  // Unix seconds
};

struct Renewal {
  std::optional<AccessToken> access;
  Failure failure;
};
struct OAuthClientSettings {
  std::string token_endpoint;
  std::string client_id;
  std::string client_secret;
};
// Trades the refresh token for a new access token at the token endpoint.
Renewal renew_access(const OAuthClientSettings& client, const std::string& refresh_token,
                     const std::atomic<bool>& cancel, std::int64_t now);

struct RemoteCalendar {
  std::string googleid;
  std::string summary;
  std::string description;
  std::string background_color;
  bool primary = false;
};
struct CalendarList {
  std::optional<std::vector<RemoteCalendar>> calendars;
  Failure failure;
};
CalendarList fetch_calendar_list(const std::string& api_base, const std::string& access_token,
                                 const std::atomic<bool>& cancel);

// One event as the agenda shows it. Start and end are ISO-8601 instants, or for all-day
// events the local midnight of the day ("2026-01-05T00:00:00", no zone), which browsers read
// in the viewer's own time zone.
struct RemoteEntry {
  std::string title;
  std::string description;
  std::string start;
  std::string end;
  std::string location;
};
struct EntryList {
  std::optional<std::vector<RemoteEntry>> entries;
  Failure failure;
};
// The single occurrences of one calendar's events that overlap [time_min, time_max).
EntryList fetch_entries(const std::string& api_base, const std::string& access_token,
                        const std::string& googleid, const std::string& time_min,
                        const std::string& time_max, const std::atomic<bool>& cancel);

}  // namespace brisklane::calendar_sync
