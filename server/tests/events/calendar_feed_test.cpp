// The private calendar feed: made, read by a calendar application, renewed and revoked.
#include <gtest/gtest.h>

#include <sstream>

#include "domain/events/calendar_feed.hpp"
#include "event_fixture.hpp"
#include "support/client.hpp"

namespace brisklane::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;  // name (with parameters), value

// The content lines of an iCalendar text, unfolded, each as name and raw value.
Fields content_lines(const std::string& text) {
  // Unfolds content lines: a CRLF followed by one space continues the previous line, so those
  // three characters are dropped, e.g. "SUMM\r\n ARY" becomes "SUMMARY".
  std::string unfolded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\r\n ") == 0) {
      // Skips the CR and LF here; the loop's own ++i then skips the space.
      i += 2;
      continue;
    }
    unfolded += text[i];
  }
  Fields lines;
  std::istringstream in(unfolded);
  for (std::string line; std::getline(in, line);) {
    // getline splits on LF only, so the CR of each CRLF is still there to strip.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The name ends at the first colon, so parameters such as ";TZID=..." stay in the name and any
    // later colons stay in the value.
    auto colon = line.find(':');
    if (colon != std::string::npos)
      lines.emplace_back(line.substr(0, colon), line.substr(colon + 1));
  }
  return lines;
}

// Reverses iCalendar text escaping: \n or \N becomes a newline, any other escaped character (\\,
// \;, \,) stands for itself, and a lone trailing backslash is kept as is.
std::string unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      char c = value[++i];
      out += (c == 'n' || c == 'N') ? '\n' : c;
    } else {
      out += value[i];
    }
  }
  return out;
}

// Each VEVENT as a map of its properties.
std::vector<std::map<std::string, std::string>> vevents(const std::string& text) {
  std::vector<std::map<std::string, std::string>> events;
  // Properties outside a VEVENT, such as the calendar's own, are ignored; within one, a repeated
  // name keeps its last value.
  bool inside = false;
  for (const auto& [name, value] : content_lines(text)) {
    if (name == "BEGIN" && value == "VEVENT") {
      inside = true;
      events.emplace_back();
    } else if (name == "END" && value == "VEVENT") {
      inside = false;
    } else if (inside) {
      events.back()[name] = value;
    }
  }
  return events;
}

const char* kRenew = "mutation { renewCalendarFeed { active url createdAt } }";
const char* kRevoke = "mutation { revokeCalendarFeed { active url } }";
const char* kFeed = "query { getCalendarFeed { active url createdAt } }";

// The secret is whatever follows kFeedPath in the handed-out url; a url without that path is
// reported as a failure.
std::string token_of(const json& feed) {
  std::string url = feed["url"];
  auto at = url.find(domain::events::kFeedPath);
  EXPECT_NE(at, std::string::npos) << url;
  return url.substr(at + std::string(domain::events::kFeedPath).size());
}

TEST(CalendarFeed, CalendarApplicationsReadTheOwnersEvents) {
  EventTeam t;
  // The title mixes characters the feed must escape (comma, semicolon, backslash, newline),
  // non-ASCII text and 80 extra characters, so its SUMMARY line must be both escaped and folded.
  const std::string title = "Review, plan; ship\\done\nthen rest — «café» " + std::string(80, 'x');
  // A monthly event on the 31st, a day that shorter months lack, to check how the recurrence is
  // written.
  t.create({t.ada, t.bob}, {{"title", title},
                            {"recurring", "Monthly"},
                            {"startDate", "2026-01-31T10:00:00Z"},
                            {"endDate", "2026-01-31T11:00:00Z"}});
  // Bob rejects this second event, so it appears in Ada's feed but not in his.
  json declined = t.create({t.ada, t.bob}, {{"title", "Declined by Bob"}});
  t.answer(t.bob, declined, false);

  json feed = t.list(t.ada, kRenew);
  EXPECT_EQ(feed["active"], true);
  std::string token = token_of(feed);
  ASSERT_GT(token.size(), 40u);
  EXPECT_EQ(token.substr(token.size() - 4), ".ics");
  // Only a digest of the secret is kept, and the address is not answered again.
  auto stored = t.db().query("SELECT token_hash FROM calendar_feeds");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(store::text(stored[0], "token_hash").find(token.substr(0, 20)), std::string::npos);
  // After renewing, reading the feed reports it active but no longer hands out the url.
  EXPECT_TRUE(t.list(t.ada, kFeed)["url"].is_null());
  EXPECT_EQ(t.list(t.ada, kFeed)["active"], true);

  auto text = domain::events::calendar_feed_text(t.db(), token);
  ASSERT_TRUE(text);
  std::istringstream lines(*text);
  // Every line, folded or not, must end in CRLF; getline removes the LF and leaves the CR as the
  // last character.
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 76u) << line;  // 75 octets and the CR
    EXPECT_EQ(line.back(), '\r');
  }
  auto events = vevents(*text);
  // Ada's feed has both events: the monthly one and the one only Bob declined.
  ASSERT_EQ(events.size(), 2u);
  const auto& monthly = events[0];
  EXPECT_EQ(unescape(monthly.at("SUMMARY")), title);
  EXPECT_EQ(monthly.at("DTSTART"), "20260131T100000Z");
  EXPECT_EQ(monthly.at("DTEND"), "20260131T110000Z");
  // BYMONTHDAY 28 to 31 with BYSETPOS=-1 picks the last of those days that each month has, so in
  // February the event falls on the 28th or 29th instead of being skipped.
  EXPECT_EQ(monthly.at("RRULE"), "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1");
  EXPECT_NE(monthly.at("UID").find("@brisklane"), std::string::npos);

  // Bob's feed leaves out what he declined; Eve's, in her own team, holds nothing of Ada's.
  auto bobs = domain::events::calendar_feed_text(t.db(), token_of(t.list(t.bob, kRenew)));
  ASSERT_TRUE(bobs);
  ASSERT_EQ(vevents(*bobs).size(), 1u);
  auto eves = domain::events::calendar_feed_text(t.db(), token_of(t.list(t.eve, kRenew)));
  ASSERT_TRUE(eves);
  EXPECT_TRUE(vevents(*eves).empty());

  // Renewing cuts off the old address; revoking cuts off every address.
  std::string renewed = token_of(t.list(t.ada, kRenew));
  // The old secret stops working after renewing while the new one works; after revoking, neither
  // does, and an empty secret finds nothing.
  EXPECT_FALSE(domain::events::calendar_feed_text(t.db(), token));
  EXPECT_TRUE(domain::events::calendar_feed_text(t.db(), renewed));
  EXPECT_EQ(t.list(t.ada, kRevoke)["active"], false);
  EXPECT_FALSE(domain::events::calendar_feed_text(t.db(), renewed));
  EXPECT_FALSE(domain::events::calendar_feed_text(t.db(), ""));
  // A visitor cannot make a feed.
  EXPECT_NE(t.error("", kRenew), "");
}

// Over real HTTP: an unknown secret and an empty one both get 404 without a calendar content type,
// and DELETE on the path gets 405.
TEST(CalendarFeed, TheAddressAnswersOnlyItsCurrentSecret) {
  RunningService s;
  for (const char* target : {"/api/calendar/unknown.ics", "/api/calendar/"}) {
    auto r = http_request(s.port(), "GET", target);
    EXPECT_EQ(r.status, 404u) << target;
    EXPECT_EQ(r.header("content-type").find("text/calendar"), std::string::npos);
  }
  EXPECT_EQ(http_request(s.port(), "DELETE", "/api/calendar/unknown.ics").status, 405u);
}

}  // namespace
}  // namespace brisklane::testing
