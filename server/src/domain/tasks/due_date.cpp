/*
 * Converts between ISO-8601 text and milliseconds since the Unix epoch, and sorts task deadlines
 * into categories. parse_iso_ms reads text through the Reader cursor and days_from_civil.
 * format_iso_ms goes back through floor_div and civil_from_days into one fixed-width UTC form.
 * due_date_window writes the category boundaries in that form, so due_date_category can compare
 * deadlines as plain strings.
 */
#include "domain/tasks/due_date.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

namespace brisklane::domain::tasks {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the previous year and the leap day
  // falls at the end of its year.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0, and 1 January gives (153*10+2)/5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m;
  unsigned d;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool leap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr std::array<unsigned, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

constexpr std::int64_t kDayMs = 86400000;

// Rounds toward minus infinity: floor_div(-1, 86400000) is -1, not 0, so a moment just before the
// epoch lands on 1969-12-31.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Forward-only cursor; digits and take advance only when they match, and peek gives '\0' at the
// end.
class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}
  bool digits(std::size_t n, int& out) {
    if (pos_ + n > t_.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      char c = t_[pos_ + i];
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    pos_ += n;
    out = v;
    return true;
  }
  bool take(char c) {
    if (pos_ < t_.size() && t_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool done() const { return pos_ == t_.size(); }
  char peek() const { return pos_ < t_.size() ? t_[pos_] : '\0'; }
  void skip() { ++pos_; }

 private:
  std::string_view t_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::int64_t> parse_iso_ms(std::string_view text) {
  Reader r(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (!r.digits(4, y) || !r.take('-') || !r.digits(2, mo) || !r.take('-') || !r.digits(2, d))
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > static_cast<int>(days_in_month(y, mo))) return std::nullopt;
  int offset_minutes = 0;
  // Text that ends after the date means midnight UTC of that day.
  if (!r.done()) {
    if (!r.take('T') && !r.take(' ')) return std::nullopt;
    if (!r.digits(2, h) || !r.take(':') || !r.digits(2, mi)) return std::nullopt;
    if (r.take(':')) {
      if (!r.digits(2, s)) return std::nullopt;
      if (r.take('.')) {
        int scale = 100, digits = 0;
        // Keeps only the first three fraction digits and truncates the rest: .5 gives 500 ms, and
        // .1239 gives 123 ms.
        while (r.peek() >= '0' && r.peek() <= '9') {
          if (digits < 3) ms += (r.peek() - '0') * scale;
          scale /= 10;
          ++digits;
          r.skip();
        }
        if (digits == 0) return std::nullopt;
      }
    }
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    if (r.take('Z') || r.take('z')) {
    } else if (r.peek() == '+' || r.peek() == '-') {
      int sign = r.peek() == '-' ? -1 : 1;
      r.skip();
      int oh = 0, om = 0;
      if (!r.digits(2, oh)) return std::nullopt;
      // The colon is optional, so +02:00 and +0200 both give 120 minutes. These are later
      // subtracted, so 09:30+02:00 becomes 07:30 UTC.
      r.take(':');
      if (!r.digits(2, om) || oh > 23 || om > 59) return std::nullopt;
      offset_minutes = sign * (oh * 60 + om);
    }
    if (!r.done()) return std::nullopt;
  }
  std::int64_t days = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  std::int64_t seconds = days * 86400 + h * 3600 + mi * 60 + s - offset_minutes * 60LL;
  return seconds * 1000 + ms;
}

std::string format_iso_ms(std::int64_t ms) {
  // rest is always 0 to 86399999 because floor_div rounds down: ms = -1 gives day -1 and rest
  // 86399999, which prints as 1969-12-31T23:59:59.999Z.
  std::int64_t days = floor_div(ms, kDayMs);
  std::int64_t rest = ms - days * kDayMs;
  Civil c = civil_from_days(days);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                static_cast<long long>(c.y), c.m, c.d, static_cast<long long>(rest / 3600000),
                static_cast<long long>(rest / 60000 % 60), static_cast<long long>(rest / 1000 % 60),
                static_cast<long long>(rest % 1000));
  return buf;
}

std::optional<std::string> normalise_iso(std::string_view text) {
  auto ms = parse_iso_ms(text);
  if (!ms) return std::nullopt;
  return format_iso_ms(*ms);
}

DueDateWindow due_date_window(std::int64_t now_ms, int offset_minutes) {
  const std::int64_t offset_ms = offset_minutes * 60000LL;
  // With offset -300 (UTC-5), the local day comes from now shifted back five hours, and start_of
  // maps each local midnight back to 05:00Z.
  const std::int64_t local_day = floor_div(now_ms + offset_ms, kDayMs);
  auto start_of = [&](std::int64_t day) { return format_iso_ms(day * kDayMs - offset_ms); };
  Civil today = civil_from_days(local_day);
  std::int64_t y = today.y;
  // Two calendar months back, wrapping the year: 15 January gives 15 November of the year before.
  int m = static_cast<int>(today.m) - 2;
  if (m < 1) {
    m += 12;
    --y;
  }
  // Clamps the day to the month's length: 30 April gives 28 or 29 February.
  unsigned d = std::min(today.d, days_in_month(y, static_cast<unsigned>(m)));
  return {format_iso_ms(now_ms), start_of(local_day), start_of(local_day + 1),
          start_of(local_day + 7), start_of(days_from_civil(y, static_cast<unsigned>(m), d))};
}

// A missing or unreadable deadline is unassigned; any other deadline is compared as normalised
// text against the window.
std::string due_date_category(const std::optional<std::string>& deadline, const DueDateWindow& w) {
  if (!deadline) return "unassigned";
  auto normal = normalise_iso(*deadline);
  if (!normal) return "unassigned";
  const std::string& t = *normal;
  if (t < w.today_start) return "overdue";
  if (t < w.tomorrow_start) return "today";
  // A deadline exactly at day7_start counts as next7days, not later.
  if (t > w.now && t <= w.day7_start) return "next7days";
  if (t > w.day7_start) return "later";
  return "unassigned";
}

bool is_due_date_category(std::string_view v) {
  return v == "unassigned" || v == "overdue" || v == "today" || v == "next7days" || v == "later";
}

}  // namespace brisklane::domain::tasks
