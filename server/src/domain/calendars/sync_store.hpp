// Include as "domain/calendars/sync_store.hpp"; part of the CMake target
// brisklane_domain_calendars. What the calendar import keeps: a connected account with its
// sealed grant and calendars, and each chosen calendar's events. The import itself (network
// calls) runs elsewhere; these run on the server's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar_sync/google_api.hpp"
#include "store/database.hpp"

namespace brisklane::domain::calendars {

struct ConnectedAccount {
  std::string user_id;
  std::string subject;  // the Google account's stable id
  std::string email;
  std::string name;
  std::string picture;
  std::string sealed_refresh;  // empty: keep the one stored (Google sends it on first consent)
  std::string sealed_access;
  std::int64_t access_expires_at = 0;
  std::vector<calendar_sync::RemoteCalendar> calendars;
};

// Adds the account, or refreshes the one the user already connected with that Google account
// (its calendars' choices kept; calendars gone from Google removed). On first connection the
// primary calendar is chosen. Returns the account's id.
std::string save_connected_account(store::Database& db, const ConnectedAccount& account);

struct CalendarToImport {
  std::string id;
  std::string googleid;
};
struct AccountToImport {
  std::string id;
  std::string sealed_refresh;
  std::string sealed_access;
  std::int64_t access_expires_at = 0;
  std::vector<CalendarToImport> calendars;
};
// The user's Google accounts with a chosen calendar not imported since `imported_before`
// (Unix seconds), each with those calendars.
std::vector<AccountToImport> accounts_to_import(store::Database& db, const std::string& user_id,
                                                std::int64_t imported_before);

struct ImportOutcome {
  std::string account_id;
  std::optional<std::string> sealed_access;  // a renewed access token, to keep
  std::int64_t access_expires_at = 0;
  std::string error;  // for the account's owner; empty when the import went well
  std::vector<std::pair<std::string, std::vector<calendar_sync::RemoteEntry>>> entries;
  std::vector<std::string> attempted;  // calendar ids tried, imported or not
};
// Keeps what one account's import brought. Calendars or the account removed meanwhile are
// skipped.
void store_import(store::Database& db, const ImportOutcome& outcome, std::int64_t now);

}  // namespace brisklane::domain::calendars
