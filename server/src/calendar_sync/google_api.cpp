/*
 * Talks to the Google Calendar API for calendar sync. It renews an access token from a stored
 * refresh token, lists the user's calendars and pages through one calendar's events in a time
 * range. Each call goes through the outbound HTTP layer with the shared cancel flag and returns
 * either data or a Failure; Failure's revoked flag tells the caller the user must connect again.
 * Missing or wrongly typed fields become empty strings or are skipped, and each string kept is
 * capped in length.
 */
#include "calendar_sync/google_api.hpp"

#include <nlohmann/json.hpp>

#include "auth/oauth.hpp"
#include "auth/outbound_http.hpp"
#include "input/json_text.hpp"

namespace brisklane::calendar_sync {
namespace {

using json = nlohmann::json;
namespace outbound = auth::outbound;

// A busy calendar over the agenda's three months stays well under this; more is cut off
// rather than letting one account hold the worker for long.
constexpr int kMaxEventPages = 4;
// Byte cap on each string taken from Google's answers, applied by text_of.
constexpr std::size_t kMaxTextBytes = 4000;

// Returns empty for a missing or non-string member, so callers treat absent and wrongly typed
// fields alike.
std::string text_of(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return {};
  std::string text = it->get<std::string>();
  if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
  return text;
}

// A transport error takes precedence and leaves revoked false. Otherwise the status decides: a 404
// from the events call gives "calendar events answered HTTP 404" with revoked false.
Failure failure(const outbound::Answer& answer, const char* what) {
  Failure f;
  if (!answer.error.empty()) {
    f.detail = std::string(what) + ": " + answer.error;
    return f;
  }
  f.detail = std::string(what) + " answered HTTP " + std::to_string(answer.status);
  // 401 after a fresh renewal, or 403 for a grant without the calendar scope: the user has
  // to connect again.
  f.revoked = answer.status == 401 || answer.status == 403;
  return f;
}

// An answer that should be a JSON object, or none.
std::optional<json> object_of(const outbound::Answer& answer) {
  // Only a 200 carrying a JSON object counts. A 200 with an unparsable body or an array yields
  // none, and the caller's Failure then reads "answered HTTP 200" with revoked false.
  if (!answer.error.empty() || answer.status != 200) return std::nullopt;
  json parsed = input::parse_json<json>(answer.body).value;
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

std::vector<std::string> bearer(const std::string& token) {
  return {"Authorization: Bearer " + token};
}

// dateTime for timed events; date (all day) as the local midnight of that day.
std::string moment_of(const json& event, const char* name) {
  auto it = event.find(name);
  if (it == event.end() || !it->is_object()) return {};
  std::string at = text_of(*it, "dateTime");
  if (!at.empty()) return at;
  std::string day = text_of(*it, "date");
  // A ten-character date gets T00:00:00 appended, with no zone offset. Any other length yields
  // empty, which fetch_entries treats as an event without a start.
  return day.size() == 10 ? day + "T00:00:00" : std::string();
}

}  // namespace

// Posts a refresh_token grant with the client credentials in the form body, each value
// URL-encoded. The expiry is now plus expires_in, or plus 3600 when expires_in is missing or not
// an integer: at now=1000 with expires_in 3599 it is 4599.
Renewal renew_access(const OAuthClientSettings& client, const std::string& refresh_token,
                     const std::atomic<bool>& cancel, std::int64_t now) {
  using auth::oauth::url_encode;
  Renewal out;
  auto answer =
      outbound::post_form(client.token_endpoint,
                          "grant_type=refresh_token&refresh_token=" + url_encode(refresh_token) +
                              "&client_id=" + url_encode(client.client_id) +
                              "&client_secret=" + url_encode(client.client_secret),
                          cancel);
  auto body = object_of(answer);
  if (!body) {
    out.failure = failure(answer, "token renewal");
    // The body is parsed again because object_of discards non-200 answers. The invalid_grant test
    // replaces the status-based flag, so a 400 with invalid_grant counts as revoked, but a 401
    // with another error does not.
    json error = input::parse_json<json>(answer.body).value;
    // invalid_grant is how Google says the grant was revoked or has expired.
    out.failure.revoked =
        answer.error.empty() && error.is_object() && text_of(error, "error") == "invalid_grant";
    return out;
  }
  AccessToken access;
  access.token = text_of(*body, "access_token");
  // A 200 without an access token is a failure that is not marked revoked.
  if (access.token.empty()) {
    out.failure.detail = "token renewal answered without an access token";
    return out;
  }
  auto expires = body->find("expires_in");
  access.expires_at =
      now + (expires != body->end() && expires->is_number_integer() ? expires->get<std::int64_t>()
                                                                    : 3600);
  out.access = std::move(access);
  return out;
}

CalendarList fetch_calendar_list(const std::string& api_base, const std::string& access_token,
                                 const std::atomic<bool>& cancel) {
  CalendarList out;
  // Makes one request for up to 250 calendars with a 1 MiB body cap; no further pages are asked
  // for.
  auto answer = outbound::get(api_base + "/users/me/calendarList?maxResults=250",
                              bearer(access_token), cancel, {10, 1024 * 1024});
  auto body = object_of(answer);
  if (!body) {
    out.failure = failure(answer, "calendar list");
    return out;
  }
  std::vector<RemoteCalendar> calendars;
  if (auto items = body->find("items"); items != body->end() && items->is_array())
    for (const auto& item : *items) {
      if (!item.is_object()) continue;
      RemoteCalendar c;
      c.googleid = text_of(item, "id");
      if (c.googleid.empty()) continue;
      // summaryOverride takes precedence over summary whenever it is non-empty.
      c.summary = text_of(item, "summaryOverride");
      if (c.summary.empty()) c.summary = text_of(item, "summary");
      c.description = text_of(item, "description");
      c.background_color = text_of(item, "backgroundColor");
      auto primary = item.find("primary");
      c.primary = primary != item.end() && primary->is_boolean() && primary->get<bool>();
      calendars.push_back(std::move(c));
    }
  out.calendars = std::move(calendars);
  return out;
}

// Follows nextPageToken for at most kMaxEventPages pages of 250, so at most 1000 events are read;
// past that the list is cut short without a failure. A failure on any page discards the pages
// already gathered.
EntryList fetch_entries(const std::string& api_base, const std::string& access_token,
                        const std::string& googleid, const std::string& time_min,
                        const std::string& time_max, const std::atomic<bool>& cancel) {
  using auth::oauth::url_encode;
  EntryList out;
  std::vector<RemoteEntry> entries;
  std::string page_token;
  for (int page = 0; page < kMaxEventPages; ++page) {
    std::string url = api_base + "/calendars/" + url_encode(googleid) +
                      "/events?singleEvents=true&orderBy=startTime&maxResults=250&timeMin=" +
                      url_encode(time_min) + "&timeMax=" + url_encode(time_max);
    if (!page_token.empty()) url += "&pageToken=" + url_encode(page_token);
    auto answer = outbound::get(url, bearer(access_token), cancel, {10, 2 * 1024 * 1024});
    auto body = object_of(answer);
    if (!body) {
      out.failure = failure(answer, "calendar events");
      return out;
    }
    if (auto items = body->find("items"); items != body->end() && items->is_array())
      for (const auto& item : *items) {
        // Cancelled events and events without a start are skipped. An empty end falls back to the
        // start, so every kept entry has both.
        if (!item.is_object() || text_of(item, "status") == "cancelled") continue;
        RemoteEntry e;
        e.title = text_of(item, "summary");
        e.description = text_of(item, "description");
        e.location = text_of(item, "location");
        e.start = moment_of(item, "start");
        e.end = moment_of(item, "end");
        if (e.start.empty()) continue;
        if (e.end.empty()) e.end = e.start;
        entries.push_back(std::move(e));
      }
    // The loop ends as soon as no further page is offered.
    page_token = text_of(*body, "nextPageToken");
    if (page_token.empty()) break;
  }
  out.entries = std::move(entries);
  return out;
}

}  // namespace brisklane::calendar_sync
