/*
 * Gives a user one secret calendar-feed address per team and renders that feed as iCalendar text.
 * The mutations store only a digest of a fresh random token, so the full address is answered once,
 * on renewal; getCalendarFeed reports only whether a feed exists and since when.
 * calendar_feed_text turns the token from a request back into its digest, checks the owner still
 * belongs to the team, and writes each event through ical_line, ical_text, ical_instant and
 * ical_rule.
 */
#include "domain/events/calendar_feed.hpp"

#include <algorithm>
#include <cctype>

#include "auth/crypto.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::events {

using gql::ResolveInfo;

namespace {

// Events beyond this count, in start-date order, are left out of the feed.
constexpr std::size_t kMaxFeedEvents = 5000;

json feed_record(bool active, const json& created_at, const json& url) {
  return {
      {"__typename", "CalendarFeed"}, {"active", active}, {"createdAt", created_at}, {"url", url}};
}

json get_calendar_feed(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string team = caller_team(info);
  auto row = db_of(info).query_one(
      "SELECT created_at FROM calendar_feeds WHERE user_id = ? AND team_id = ?", {me, team});
  // The url is always null here: only the token's digest is stored, so the address cannot be
  // rebuilt.
  if (!row) return feed_record(false, nullptr, nullptr);
  return feed_record(true, store::text(*row, "created_at"), nullptr);
}

// A new secret replaces any earlier one; its address is answered this once.
json renew_calendar_feed(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string team = caller_team(info);
  auto& db = db_of(info);
  std::string token = auth::random_token();
  std::string now = store::iso_now();
  // Both steps run in one transaction, so the old token stops working at the same moment the new
  // one is stored.
  db.transaction([&] {
    db.execute("DELETE FROM calendar_feeds WHERE user_id = ? AND team_id = ?", {me, team});
    db.execute(
        "INSERT INTO calendar_feeds (user_id, team_id, token_hash, created_at) VALUES (?, ?, ?, "
        "?)",
        {me, team, auth::token_digest(token), now});
  });
  // The token appears in clear only in this answer, followed by ".ics".
  return feed_record(true, now, context_of(info).origin + kFeedPath + token + ".ics");
}

json revoke_calendar_feed(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  std::string team = caller_team(info);
  // Revoking when there is no feed is not an error.
  db_of(info).execute("DELETE FROM calendar_feeds WHERE user_id = ? AND team_id = ?", {me, team});
  return feed_record(false, nullptr, nullptr);
}

// 2026-03-02T09:00:00.000Z → 20260302T090000Z; empty when the text is not in the stored form.
std::string ical_instant(const std::string& iso) {
  // Seconds are kept but fractions are dropped, and "Z" is appended whatever offset the text
  // carries.
  if (iso.size() < 19 || iso[4] != '-' || iso[10] != 'T') return {};
  return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" + iso.substr(11, 2) +
         iso.substr(14, 2) + iso.substr(17, 2) + "Z";
}

// The repetition rule that gives the same dates as the agenda: a monthly event on a day some
// months lack falls on their last day.
std::string ical_rule(const std::string& recurring, const std::string& start) {
  if (recurring == "Daily") return "FREQ=DAILY";
  if (recurring == "Weekly") return "FREQ=WEEKLY";
  if (recurring == "Weekdays") return "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
  if (recurring == "Monthly") {
    // The day is read from characters 8 and 9 of the start text, and is 1 when they are not
    // digits.
    int day = start.size() >= 10 && std::isdigit(static_cast<unsigned char>(start[8])) &&
                      std::isdigit(static_cast<unsigned char>(start[9]))
                  ? (start[8] - '0') * 10 + (start[9] - '0')
                  : 1;
    if (day <= 28) return "FREQ=MONTHLY";
    // E.g. day 31 gives "28,29,30,31" with BYSETPOS=-1, which takes the last of those days that
    // exists: the 30th in April, the 28th in a non-leap February.
    std::string days = "28";
    for (int d = 29; d <= day; ++d) days += "," + std::to_string(d);
    return "FREQ=MONTHLY;BYMONTHDAY=" + days + ";BYSETPOS=-1";
  }
  // Any other value gives no RRULE, so the event appears once.
  return {};
}

}  // namespace

std::string ical_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Escapes text as iCalendar requires, e.g. "a,b;c" becomes "a\,b\;c".
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      // A CRLF pair becomes a single \n, not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
      // Other control characters have no place in a content line.
    } else {
      out += c;
    }
  }
  return out;
}

std::string ical_line(const std::string& line) {
  std::string out;
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size();) {
    auto lead = static_cast<unsigned char>(line[i]);
    // The length comes from the UTF-8 lead byte so a fold never splits a character; a stray
    // continuation byte counts as one.
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 1;
    // A sequence cut short at the end of the line takes only the bytes that are left.
    length = std::min(length, line.size() - i);
    // Lines fold before exceeding 75 octets; the space after CRLF is the first octet of the
    // continued line, hence a width of 1.
    if (width + length > 75) {
      out += "\r\n ";
      width = 1;
    }
    out.append(line, i, length);
    width += length;
    i += length;
  }
  return out + "\r\n";
}

std::optional<std::string> calendar_feed_text(store::Database& db, std::string token) {
  // "abc.ics" becomes "abc"; ".ics" alone is not longer than 4 and stays as it is.
  if (token.size() > 4 && token.compare(token.size() - 4, 4, ".ics") == 0)
    token.resize(token.size() - 4);
  if (token.empty()) return std::nullopt;
  auto feed = db.query_one("SELECT user_id, team_id FROM calendar_feeds WHERE token_hash = ?",
                           {auth::token_digest(token)});
  if (!feed) return std::nullopt;
  std::string user = store::text(*feed, "user_id");
  std::string team = store::text(*feed, "team_id");
  // The feed of someone who has left the team answers like an unknown token.
  if (!is_team_member(db, user, team)) return std::nullopt;

  std::string out = ical_line("BEGIN:VCALENDAR") + ical_line("VERSION:2.0") +
                    ical_line("PRODID:-//Brisklane//Calendar feed//EN") +
                    ical_line("CALSCALE:GREGORIAN") + ical_line("METHOD:PUBLISH") +
                    ical_line("X-WR-CALNAME:Brisklane");
  // The events the person takes part in and has not declined.
  for (const auto& row : db.query(
           "SELECT e.* FROM events e WHERE e.team_id = ?1 AND (e.author_id = ?2 OR EXISTS "
           "(SELECT 1 FROM event_users u WHERE u.event_id = e.id AND u.user_id = ?2 AND u.state "
           "<> 'rejected')) AND e.start_date IS NOT NULL ORDER BY e.start_date, e.rowid LIMIT ?3",
           {team, user, static_cast<std::int64_t>(kMaxFeedEvents)})) {
    std::string start = ical_instant(store::text(row, "start_date"));
    // An event whose start is not in the stored form is skipped.
    if (start.empty()) continue;
    std::string end = ical_instant(store::text(row, "end_date"));
    std::string stamp = ical_instant(store::text(row, "updated_at"));
    out += ical_line("BEGIN:VEVENT");
    out += ical_line("UID:" + store::text(row, "id") + "@brisklane");
    // DTSTAMP falls back to the start when updated_at does not parse.
    out += ical_line("DTSTAMP:" + (stamp.empty() ? start : stamp));
    out += ical_line("DTSTART:" + start);
    if (!end.empty()) out += ical_line("DTEND:" + end);
    out += ical_line("SUMMARY:" + ical_text(store::text(row, "title")));
    std::string description = store::text(row, "description");
    if (!description.empty()) out += ical_line("DESCRIPTION:" + ical_text(description));
    // The rule reads the raw start_date, whose day digits sit at characters 8 and 9.
    std::string rule = ical_rule(store::text(row, "recurring"), store::text(row, "start_date"));
    if (!rule.empty()) out += ical_line("RRULE:" + rule);
    out += ical_line("END:VEVENT");
  }
  return out + ical_line("END:VCALENDAR");
}

void bind_calendar_feed(Binder& area) {
  area.field("Query", "getCalendarFeed", get_calendar_feed);
  area.field("Mutation", "renewCalendarFeed", renew_calendar_feed);
  area.field("Mutation", "revokeCalendarFeed", revoke_calendar_feed);
}

}  // namespace brisklane::domain::events
