/*
 * Maps calendar account and calendar rows to client records through fixed field tables, and loads
 * a row only when it belongs to the given user. load_account returns nullopt, while own_account
 * and own_calendar throw forbidden, when no row matches both the id and the user, so another
 * user's record looks the same as a missing one. A calendar's owner is checked through the account
 * it belongs to.
 */
#include "domain/calendars/records.hpp"

#include "domain/record_table.hpp"

namespace brisklane::domain::calendars {
namespace {

// The sealed tokens stay out of every table here: no selection can reach them.
constexpr RecordField kAccountFields[] = {
    {"__typename", "CalendarAccount", field::Constant},
    {"id", "id", field::Text},
    {"type", "type", field::TextOrNull},
    {"email", "email", field::TextOrNull},
    {"name", "name", field::TextOrNull},
    {"picture", "picture", field::TextOrNull},
    {"feature", "feature", field::TextOrNull},
    {"active", "active", field::Flag},
    {"error", "error", field::TextOrNull},
};
// Fails the build if two entries share a client-facing name.
static_assert(has_unique_names(kAccountFields));

// "summary" repeats the title column and "_account" repeats account_id, so the same value is read
// under both names.
constexpr RecordField kCalendarFields[] = {
    {"__typename", "Calendar", field::Constant},
    {"id", "id", field::Text},
    {"selected", "selected", field::Boolean},
    {"account", "account_id", field::Text},
    {"googleid", "googleid", field::TextOrNull},
    {"title", "title", field::TextOrNull},
    {"summary", "title", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"backgroundColor", "background_color", field::TextOrNull},
    {"_account", "account_id", field::Text},
};
static_assert(has_unique_names(kCalendarFields));

}  // namespace

json account_from_row(const store::Row& row) {
  return record_from_row(kAccountFields, row);
}

json calendar_from_row(const store::Row& row) {
  return record_from_row(kCalendarFields, row);
}

std::optional<json> load_account(store::Database& db, const std::string& id,
                                 const std::string& viewer) {
  // Runs the same query as own_account; this one gives nullopt on no match, that one throws.
  auto row =
      db.query_one("SELECT * FROM calendar_accounts WHERE id = ? AND user_id = ?", {id, viewer});
  if (!row) return std::nullopt;
  return account_from_row(*row);
}

store::Row own_account(store::Database& db, const std::string& user_id, const std::string& id) {
  auto row =
      db.query_one("SELECT * FROM calendar_accounts WHERE id = ? AND user_id = ?", {id, user_id});
  if (!row) throw forbidden("No such calendar account");
  return *row;
}

store::Row own_calendar(store::Database& db, const std::string& user_id, const std::string& id) {
  // A calendar has no user column of its own, so ownership is checked through its account.
  auto row = db.query_one(
      "SELECT c.* FROM calendars c JOIN calendar_accounts a ON a.id = c.account_id WHERE c.id = ? "
      "AND a.user_id = ?",
      {id, user_id});
  if (!row) throw forbidden("No such calendar");
  return *row;
}

}  // namespace brisklane::domain::calendars
