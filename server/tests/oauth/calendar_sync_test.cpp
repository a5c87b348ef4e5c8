// Connecting Google calendars and reading their events, against a fake Google on loopback (its
// token endpoint and calendar API).
#include <gtest/gtest.h>

#include "auth/oauth.hpp"
#include "http/cookies.hpp"
#include "oauth/fake_provider.hpp"
#include "oauth/flow_steps.hpp"
#include "support/client.hpp"
#include "support/service_fixture.hpp"

using namespace brisklane;
using namespace brisklane::testing;
namespace oauth = brisklane::auth::oauth;

namespace {

using Json = brisklane::testing::json;

// The page the flow returns to, and the prefix every error redirect must start with.
const char* const kPage = "http://brisklane.test/overview";

// Everything after the first '?', or empty when there is none.
std::string query_of(const std::string& location) {
  auto q = location.find('?');
  return q == std::string::npos ? "" : location.substr(q + 1);
}

// The first text column of a query on the service's database, read from a second connection.
std::string stored_text(const RunningService& service, const std::string& sql) {
  // Opens its own connection and reads the column named by the first entry of the first row; no
  // row or an empty row gives an empty string. Callers pass single-column queries.
  auto row = service.open_database()->query_one(sql);
  return row && row->size() > 0 ? store::text(*row, (*row->begin()).first) : "";
}

// A signed-up user in a browser.
struct Person {
  Browser browser;
  std::string id;
};

Person sign_up(const RunningService& service, const std::string& name) {
  Person p{Browser(service.port()), ""};
  auto created = p.browser.graphql(
      "mutation($e: String!) { setUserBasic(firstname: \"" + name +
          "\", lastname: \"L\", email: $e, password: \"long-enough-1\") { user { id } } }",
      {{"e", name + "@example.com"}});
  p.id = created["data"]["setUserBasic"]["user"]["id"];
  return p;
}

// The session cookie is forwarded only when the browser holds one, so a visitor starts the flow
// with no session.
HttpResult start_calendar(const RunningService& service, Person& person, const Json& state) {
  std::vector<std::pair<std::string, std::string>> headers;
  if (auto token = person.browser.cookie("ws-access-token"))
    headers.emplace_back("Cookie", "ws-access-token=" + *token);
  return http_request(service.port(), "GET", "/api/oauth/google/start?state=" + state_for(state),
                      "", headers);
}

// The redirect defaults to kPage, and userId names whose calendars are being connected.
Json calendar_state(const std::string& user_id, const std::string& redirect = kPage) {
  return {{"authType", "calendar"}, {"redirectUri", redirect}, {"userId", user_id}};
}

// google is declared before service so its addresses exist when the options lambda runs; every
// Google endpoint, including the calendar API, points at the fake.
class CalendarSync : public ::testing::Test {
 protected:
  FakeProvider google;
  RunningService service{[this](config::Options& o) {
    o.google.client_id = "client-123";
    o.google.client_secret = "google-secret";
    o.google.issuer = FakeProvider::kIssuer;
    o.google.authorization_endpoint = google.address("/api/authorize");
    o.google.token_endpoint = google.address("/api/token");
    o.google.jwks_uri = google.address("/api/jwks");
    o.google_calendar_api = google.address("/api/calendar/v3");
  }};

  void SetUp() override {
    // The first calendar is primary and has one confirmed and one cancelled event; the second has
    // a single all-day event given as dates.
    google.set_calendars(Json::array({{{"id", "ada@gmail.test"},
                                       {"summary", "Ada"},
                                       {"backgroundColor", "#16a765"},
                                       {"primary", true}},
                                      {{"id", "team#holidays@group.test"},
                                       {"summary", "Holidays"},
                                       {"description", "Days off"},
                                       {"backgroundColor", "#4986e7"}}}));
    google.set_events("ada@gmail.test",
                      Json::array({{{"summary", "Dentist"},
                                    {"location", "Main street"},
                                    {"start", {{"dateTime", "2026-01-12T09:00:00Z"}}},
                                    {"end", {{"dateTime", "2026-01-12T10:00:00Z"}}}},
                                   {{"summary", "Called off"},
                                    {"status", "cancelled"},
                                    {"start", {{"dateTime", "2026-01-12T11:00:00Z"}}},
                                    {"end", {{"dateTime", "2026-01-12T12:00:00Z"}}}}}));
    google.set_events("team#holidays@group.test",
                      Json::array({{{"summary", "New Year"},
                                    {"start", {{"date", "2026-01-01"}}},
                                    {"end", {{"date", "2026-01-02"}}}}}));
  }

  // Connects Google for the person, as the browser would: start, Google's answer, callback.
  HttpResult connect(Person& person) {
    HttpResult started = start_calendar(service, person, calendar_state(person.id));
    EXPECT_EQ(started.status, 302u) << started.body;
    // The oauth-flow cookie carries the nonce, which the fake must echo in its ID token and which
    // goes back as the callback's state.
    std::string flow_cookie = cookie_value(started, "oauth-flow");
    auto flow = oauth::decode_flow(flow_cookie);
    if (!flow) return started;
    // sub depends only on the person, so connecting the same person again presents the same Google
    // account.
    google.next_claims({{"nonce", flow->nonce},
                        {"sub", "google-" + person.id},
                        {"email", "ada@gmail.test"},
                        {"picture", "https://pictures.test/ada.png"}});
    // The callback gets both the flow cookie and the session cookie, as the browser would send
    // them.
    std::string cookies = "oauth-flow=" + flow_cookie;
    if (auto token = person.browser.cookie("ws-access-token"))
      cookies += "; ws-access-token=" + *token;
    return http_request(service.port(), "GET",
                        "/api/oauth/google/callback?code=code-1&state=" + flow->nonce, "",
                        {{"Cookie", cookies}});
  }

  // A fetched_at of 0 makes the kept calendar data count as old, so the next read goes to the
  // fake.
  void mark_stale() { service.sql("UPDATE calendars SET fetched_at = 0"); }
};

const char* const kAccounts =
    "{ getCalendarAccounts { id type email picture feature active error } }";
const char* const kCalendars =
    "{ getCalendars { id synced { id email } selected googleid summary description "
    "backgroundColor } }";
const char* const kEntries =
    "{ getEventsCalendar { title description start end location calendar } }";

}  // namespace

TEST_F(CalendarSync, AConnectedAccountListsItsCalendarsAndTheChosenOnesShowTheirEvents) {
  Person ada = sign_up(service, "ada");
  HttpResult started = start_calendar(service, ada, calendar_state(ada.id));
  ASSERT_EQ(started.status, 302u) << started.body;
  // The authorize address asks for read-only calendar access, offline access and a consent prompt,
  // the settings under which Google hands back a refresh token.
  std::string authorize = query_of(started.header("location"));
  EXPECT_NE(oauth::query_param(authorize, "scope")->find("calendar.readonly"), std::string::npos);
  EXPECT_EQ(oauth::query_param(authorize, "access_type"), "offline");
  EXPECT_EQ(oauth::query_param(authorize, "prompt"), "consent");

  HttpResult back = connect(ada);
  ASSERT_EQ(back.status, 302u) << back.body;
  // A finished connection sends the browser back to its page with calendar=1 added.
  EXPECT_EQ(back.header("location"), std::string(kPage) + "?calendar=1");

  // One account of type google, carrying the email and picture from the ID token claims and no
  // error.
  auto accounts = ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"];
  ASSERT_EQ(accounts.size(), 1u) << accounts.dump();
  EXPECT_EQ(accounts[0]["type"], "google");
  EXPECT_EQ(accounts[0]["email"], "ada@gmail.test");
  EXPECT_EQ(accounts[0]["picture"], "https://pictures.test/ada.png");
  EXPECT_TRUE(accounts[0]["error"].is_null());

  auto calendars = ada.browser.graphql(kCalendars)["data"]["getCalendars"];
  ASSERT_EQ(calendars.size(), 2u) << calendars.dump();
  EXPECT_EQ(calendars[0]["summary"], "Ada");
  EXPECT_EQ(calendars[0]["selected"], true) << "the primary calendar is chosen at first";
  // The calendar's synced field points at the account just made.
  EXPECT_EQ(calendars[0]["synced"]["id"], accounts[0]["id"]);
  EXPECT_EQ(calendars[1]["selected"], false);
  EXPECT_EQ(calendars[1]["backgroundColor"], "#4986e7");

  // The tokens are kept sealed, never as Google gave them.
  std::string refresh = stored_text(service, "SELECT credentials FROM calendar_accounts");
  std::string access = stored_text(service, "SELECT access_token FROM calendar_accounts");
  // The fake issues tokens containing provider-refresh and provider-access, so neither text may
  // appear in what is stored.
  EXPECT_FALSE(refresh.empty());
  EXPECT_EQ(refresh.find("provider-refresh"), std::string::npos);
  EXPECT_EQ(access.find("provider-access"), std::string::npos);

  auto entries = ada.browser.graphql(kEntries)["data"]["getEventsCalendar"];
  ASSERT_EQ(entries.size(), 1u) << "cancelled events are left out: " << entries.dump();
  EXPECT_EQ(entries[0]["title"], "Dentist");
  EXPECT_EQ(entries[0]["start"], "2026-01-12T09:00:00Z");
  EXPECT_EQ(entries[0]["location"], "Main street");
  EXPECT_EQ(entries[0]["calendar"], calendars[0]["id"]);
  // The asked-for window must be ordered, and its start 20 characters long, the length of a UTC
  // time such as 2026-01-12T09:00:00Z.
  auto [from, to] = google.last_window();
  EXPECT_LT(from, to);
  EXPECT_EQ(from.size(), 20u) << from;

  // A second read soon after is served from what was kept.
  int requests = google.event_requests();
  ada.browser.graphql(kEntries);
  // event_requests counts the fake's event fetches; an unchanged count shows the second read was
  // served from stored entries.
  EXPECT_EQ(google.event_requests(), requests);

  // Choosing the second calendar imports it on the next read; all-day events are local days.
  auto chosen = ada.browser.graphql(
      "mutation($id: String!) { selectCalendar(googleid: $id, selected: true) { id selected } }",
      {{"id", calendars[1]["id"]}});
  EXPECT_EQ(chosen["data"]["selectCalendar"]["selected"], true);
  entries = ada.browser.graphql(kEntries)["data"]["getEventsCalendar"];
  ASSERT_EQ(entries.size(), 2u) << entries.dump();
  // New Year sorts before Dentist, and its date-only start comes back as midnight with no zone.
  EXPECT_EQ(entries[0]["title"], "New Year");
  EXPECT_EQ(entries[0]["start"], "2026-01-01T00:00:00");
  EXPECT_EQ(entries[0]["calendar"], calendars[1]["id"]);

  // Turning the primary calendar off leaves only the holiday calendar's entry.
  ada.browser.graphql(
      "mutation($id: String!) { selectCalendar(googleid: $id, selected: false) { id } }",
      {{"id", calendars[0]["id"]}});
  entries = ada.browser.graphql(kEntries)["data"]["getEventsCalendar"];
  ASSERT_EQ(entries.size(), 1u) << entries.dump();
  EXPECT_EQ(entries[0]["title"], "New Year");

  // Connecting the same Google account again keeps one account and the choices made.
  ASSERT_EQ(connect(ada).status, 302u);
  EXPECT_EQ(ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].size(), 1u);
  calendars = ada.browser.graphql(kCalendars)["data"]["getCalendars"];
  // The reconnect kept the earlier choices: primary off, holidays on.
  EXPECT_EQ(calendars[0]["selected"], false);
  EXPECT_EQ(calendars[1]["selected"], true);

  // Removing the account takes its calendars and events along.
  auto removed =
      ada.browser.graphql("mutation($id: ID!) { removeCalendarAccount(account: $id) { id email } }",
                          {{"id", accounts[0]["id"]}});
  EXPECT_EQ(removed["data"]["removeCalendarAccount"]["email"], "ada@gmail.test");
  EXPECT_TRUE(ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].empty());
  EXPECT_TRUE(ada.browser.graphql(kCalendars)["data"]["getCalendars"].empty());
  EXPECT_TRUE(ada.browser.graphql(kEntries)["data"]["getEventsCalendar"].empty());
  // COUNT comes back as text, so zero reads as "0".
  EXPECT_EQ(stored_text(service, "SELECT COUNT(*) FROM calendar_entries"), "0");
}

TEST_F(CalendarSync, AnExpiredTokenIsRenewedAndARevokedGrantIsToldOnItsAccountAlone) {
  Person ada = sign_up(service, "ada");
  ASSERT_EQ(connect(ada).status, 302u);
  ASSERT_EQ(ada.browser.graphql(kEntries)["data"]["getEventsCalendar"].size(), 1u);

  // After expire_access and mark_stale the read must renew through the refresh grant, using the
  // refresh token first given.
  google.expire_access();
  mark_stale();
  auto entries = ada.browser.graphql(kEntries);
  ASSERT_EQ(entries["data"]["getEventsCalendar"].size(), 1u) << entries.dump();
  auto requests = google.token_requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back()["grant_type"], "refresh_token");
  EXPECT_EQ(requests.back()["refresh_token"], "provider-refresh");

  // After revoke the renewal fails, yet the read returns no errors and the stored entry remains;
  // the account alone carries the message asking to connect again.
  google.revoke();
  mark_stale();
  auto after = ada.browser.graphql(kEntries);
  EXPECT_FALSE(after.contains("errors")) << after.dump();
  EXPECT_EQ(after["data"]["getEventsCalendar"].size(), 1u) << "what was kept still shows";
  auto account = ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"][0];
  EXPECT_NE(account["error"].get<std::string>().find("connect it again"), std::string::npos)
      << account.dump();
  // The failure is not retried on every read.
  int before = static_cast<int>(google.token_requests().size());
  ada.browser.graphql(kEntries);
  EXPECT_EQ(static_cast<int>(google.token_requests().size()), before);
}

TEST_F(CalendarSync, AConnectionIsStartedOnlyForTheSignedInUserAndBackToThisService) {
  Person ada = sign_up(service, "ada");
  Person grace = sign_up(service, "grace");
  Person visitor{Browser(service.port()), ""};
  struct Case {
    std::string name;
    Person* who;
    Json state;
    std::string error;  // in the address the browser is sent back to
  };
  // Starting for another user's id, or with no session, sends the browser back to its page with an
  // error and sets no flow cookie, so nothing can be finished later.
  const Case cases[] = {
      {"another user's id", &grace, calendar_state(ada.id), "another account"},
      {"no session", &visitor, calendar_state(ada.id), "session has expired"},
  };
  for (const auto& c : cases) {
    HttpResult r = start_calendar(service, *c.who, c.state);
    ASSERT_EQ(r.status, 302u) << c.name;
    std::string location = r.header("location");
    EXPECT_EQ(location.rfind(std::string(kPage) + "?error=", 0), 0u) << c.name << ": " << location;
    EXPECT_NE(oauth::query_param(query_of(location), "error")->find(c.error), std::string::npos)
        << c.name << ": " << location;
    EXPECT_EQ(cookie_value(r, "oauth-flow"), "") << c.name;
  }
  HttpResult elsewhere =
      start_calendar(service, ada, calendar_state(ada.id, "https://evil.example/steal"));
  EXPECT_EQ(elsewhere.status, 400u);
  EXPECT_EQ(elsewhere.header("location"), "");

  // A flow started by Ada does not complete in a browser signed in as Grace.
  HttpResult started = start_calendar(service, ada, calendar_state(ada.id));
  auto flow = oauth::decode_flow(cookie_value(started, "oauth-flow"));
  ASSERT_TRUE(flow);
  // Ada's flow cookie arrives with Grace's session; the callback answers with an error before any
  // token exchange, and Ada gains no account.
  HttpResult r = http_request(
      service.port(), "GET", "/api/oauth/google/callback?code=c&state=" + flow->nonce, "",
      {{"Cookie", "oauth-flow=" + cookie_value(started, "oauth-flow") +
                      "; ws-access-token=" + *grace.browser.cookie("ws-access-token")}});
  EXPECT_NE(r.header("location").find("error="), std::string::npos) << r.header("location");
  EXPECT_TRUE(google.token_requests().empty());
  EXPECT_TRUE(ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].empty());
}

TEST_F(CalendarSync, AnotherUsersAccountsAndCalendarsAnswerAsUnknownOnes) {
  Person ada = sign_up(service, "ada");
  Person zed = sign_up(service, "zed");  // in a team of his own
  ASSERT_EQ(connect(ada).status, 302u);
  std::string account = ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"][0]["id"];
  std::string calendar = ada.browser.graphql(kCalendars)["data"]["getCalendars"][1]["id"];
  // An id that names nothing, used beside Ada's real ids so that Zed's answers can be compared.
  const std::string unknown = "0123456789abcdef01234567";
  struct Case {
    std::string query;
    Json theirs, none;
    std::string text;
  };
  const Case cases[] = {
      {"mutation($id: String!) { selectCalendar(googleid: $id, selected: true) { id } }",
       {{"id", calendar}},
       {{"id", unknown}},
       "No such calendar"},
      {"mutation($id: ID!) { removeCalendarAccount(account: $id) { id } }",
       {{"id", account}},
       {{"id", unknown}},
       "No such calendar account"},
      {"mutation($id: ID) { syncFeatureCalendar(sync: $id, feature: \"tasks\", active: true) { "
       "id } }",
       {{"id", account}},
       {{"id", unknown}},
       "No such calendar account"},
  };
  // Zed's answer for Ada's id must match the one for a missing id word for word, so the answer
  // does not show that Ada's account or calendar exists.
  for (const auto& c : cases) {
    auto theirs = zed.browser.graphql(c.query, c.theirs);
    auto none = zed.browser.graphql(c.query, c.none);
    EXPECT_EQ(theirs["errors"][0]["message"], c.text) << theirs.dump();
    EXPECT_EQ(none["errors"][0]["message"], c.text) << none.dump();
  }
  EXPECT_TRUE(zed.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].empty());
  EXPECT_TRUE(zed.browser.graphql(kCalendars)["data"]["getCalendars"].empty());
  EXPECT_TRUE(zed.browser.graphql(kEntries)["data"]["getEventsCalendar"].empty());
  // Zed's attempts left Ada's selection and account unchanged.
  auto calendars = ada.browser.graphql(kCalendars)["data"]["getCalendars"];
  EXPECT_EQ(calendars[1]["selected"], false) << "Ada's choice is untouched";
  EXPECT_EQ(ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].size(), 1u);
}

TEST_F(CalendarSync, TheTasksFeedIsOneAccountTurnedOnAndOff) {
  Person ada = sign_up(service, "ada");
  const char* sync =
      "mutation($id: ID, $feature: String!, $on: Boolean!) { syncFeatureCalendar(sync: $id, "
      "feature: $feature, active: $on) { id type feature active } }";
  // Without an id the feed is found by feature, so turning tasks off and then on returns one
  // account of type feature.
  auto off = ada.browser.graphql(
      sync, {{"feature", "tasks"}, {"on", false}})["data"]["syncFeatureCalendar"];
  EXPECT_EQ(off["type"], "feature");
  EXPECT_EQ(off["active"], false);
  auto again = ada.browser.graphql(
      sync, {{"feature", "tasks"}, {"on", true}})["data"]["syncFeatureCalendar"];
  EXPECT_EQ(again["id"], off["id"]) << "no second account for the same feed";
  // The same account can also be addressed by its id.
  auto by_id = ada.browser.graphql(sync, {{"id", off["id"]}, {"feature", "tasks"}, {"on", false}});
  EXPECT_EQ(by_id["data"]["syncFeatureCalendar"]["active"], false);
  // Only tasks and meetings are accepted as features.
  auto wrong = ada.browser.graphql(sync, {{"feature", "chats"}, {"on", true}});
  EXPECT_EQ(wrong["errors"][0]["message"], "The feature must be tasks or meetings");
  EXPECT_EQ(ada.browser.graphql(kAccounts)["data"]["getCalendarAccounts"].size(), 1u);
}

TEST(CalendarSyncOff, WithoutAGoogleClientTheConnectionIsAnsweredAsNotConfigured) {
  // The default options give no Google client, so starting a connection redirects with the
  // not-configured message, sets no flow cookie, and the event list stays empty.
  RunningService service;
  Person ada = sign_up(service, "ada");
  HttpResult r = start_calendar(service, ada, calendar_state(ada.id));
  ASSERT_EQ(r.status, 302u);
  std::string location = r.header("location");
  EXPECT_EQ(oauth::query_param(query_of(location), "error"),
            "Calendar sync is not configured on this server.");
  EXPECT_EQ(cookie_value(r, "oauth-flow"), "");
  auto entries = ada.browser.graphql(kEntries);
  EXPECT_TRUE(entries["data"]["getEventsCalendar"].empty()) << entries.dump();
}
