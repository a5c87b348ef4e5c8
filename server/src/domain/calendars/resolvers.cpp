#include "domain/calendars/resolvers.hpp"

#include "domain/calendars/records.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::calendars {

using gql::ResolveInfo;

namespace {

constexpr std::int64_t kMaxEntries = 5000;

json get_calendar_accounts(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  json list = json::array();
  for (const auto& row :
       db_of(info).query("SELECT * FROM calendar_accounts WHERE user_id = ? ORDER BY rowid", {me}))
    list.push_back(account_from_row(row));
  return list;
}

json get_calendars(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  json list = json::array();
  for (const auto& row : db_of(info).query(
           "SELECT c.* FROM calendars c JOIN calendar_accounts a ON a.id = c.account_id WHERE "
           "a.user_id = ? ORDER BY a.rowid, c.rowid",
           {me}))
    list.push_back(calendar_from_row(row));
  return list;
}

// Turns a built-in feed on or off, making its account on first use. One account per feature:
// a second call without `sync` updates the first rather than adding another.
json sync_feature_calendar(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string feature = text_arg(info, "feature");
  if (feature != "tasks" && feature != "meetings")
    throw bad_input("The feature must be tasks or meetings");
  bool active = bool_arg(info, "active").value_or(false);
  std::string id;
  db.transaction([&] {
    if (auto sync = id_arg(info, "sync")) {
      auto row = own_account(db, me, *sync);
      if (store::text(row, "type") != "feature" || store::text(row, "feature") != feature)
        throw bad_input("That account is not the " + feature + " feed");
      id = *sync;
    } else if (auto row = db.query_one("SELECT id FROM calendar_accounts WHERE user_id = ? AND "
                                       "type = 'feature' AND feature = ?",
                                       {me, feature})) {
      id = store::text(*row, "id");
    } else {
      id = store::new_id();
      db.execute(
          "INSERT INTO calendar_accounts (id, user_id, type, feature, active, created_at) VALUES "
          "(?, ?, 'feature', ?, ?, ?)",
          {id, me, feature, std::int64_t{active}, store::iso_now()});
    }
    db.execute("UPDATE calendar_accounts SET active = ? WHERE id = ?", {std::int64_t{active}, id});
  });
  return account_from_row(own_account(db, me, id));
}

// `googleid` carries the calendar's own id, as the client sends it. A calendar newly chosen is
// imported on the next read of the agenda.
json select_calendar(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto id = id_arg(info, "googleid");
  if (!id) throw bad_input("Name a calendar");
  own_calendar(db, me, *id);
  bool selected = bool_arg(info, "selected").value_or(false);
  db.execute("UPDATE calendars SET selected = ?, fetched_at = NULL WHERE id = ?",
             {std::int64_t{selected}, *id});
  if (!selected) db.execute("DELETE FROM calendar_entries WHERE calendar_id = ?", {*id});
  return calendar_from_row(own_calendar(db, me, *id));
}

// The account goes with its calendars, their imported events and its sealed tokens.
json remove_calendar_account(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  auto id = id_arg(info, "account");
  if (!id) throw bad_input("Name a calendar account");
  json account = account_from_row(own_account(db, me, *id));
  db.execute("DELETE FROM calendar_accounts WHERE id = ? AND user_id = ?", {*id, me});
  return account;
}

constexpr RecordField kEntryFields[] = {
    {"__typename", "EventCalendar", field::Constant},
    {"title", "title", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"start", "starts_at", field::Text},
    {"end", "ends_at", field::Text},
    {"startDate", "starts_at", field::Text},
    {"endDate", "ends_at", field::Text},
    {"location", "location", field::TextOrNull},
    {"calendar", "calendar_id", field::Text},
    {"recurring", "no_recurrence", field::TextOrNull},
    {"type", "no_type", field::TextOrNull},
    {"_project", "no_project", field::TextOrNull},
};
static_assert(has_unique_names(kEntryFields));

// The imported events of the caller's chosen calendars. The service imports them before
// answering when they are stale (see the calendar import); an account whose import failed
// keeps showing what it had, and says why on the account.
json get_events_calendar(const ResolveInfo& info) {
  const std::string& me = caller_of(info);
  return records_from_rows(
      kEntryFields,
      db_of(info).query(
          "SELECT e.* FROM calendar_entries e JOIN calendars c ON c.id = e.calendar_id AND "
          "c.selected = 1 JOIN calendar_accounts a ON a.id = c.account_id AND a.user_id = ? "
          "ORDER BY e.starts_at, e.rowid LIMIT ?",
          {me, kMaxEntries}));
}

}  // namespace

void bind_resolvers(Binder& area) {
  area.field("Query", "getCalendarAccounts", get_calendar_accounts);
  area.field("Query", "getCalendars", get_calendars);
  area.field("Query", "getEventsCalendar", get_events_calendar);
  area.field("Mutation", "syncFeatureCalendar", sync_feature_calendar);
  area.field("Mutation", "selectCalendar", select_calendar);
  area.field("Mutation", "removeCalendarAccount", remove_calendar_account);
  area.reference("Calendar", "synced", "_account", "CalendarAccount");
  area.provide("CalendarAccount", load_account);
}

}  // namespace brisklane::domain::calendars
