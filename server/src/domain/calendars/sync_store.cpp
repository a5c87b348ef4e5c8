/*
 * Stores what calendar import needs and brings back. save_connected_account upserts a Google
 * account and mirrors its calendar list, accounts_to_import lists selected calendars that are due,
 * grouped by account, and store_import writes one account's outcome. Each of the three writes in a
 * single db.transaction, so an account, its calendars and their entries change together.
 * fetched_at links the last two: calendars are due when it is NULL or older than the cutoff, and
 * every attempted calendar is stamped with now.
 */
#include "domain/calendars/sync_store.hpp"

#include <set>

namespace brisklane::domain::calendars {

std::string save_connected_account(store::Database& db, const ConnectedAccount& account) {
  std::string id;
  db.transaction([&] {
    // Matching on user and Google subject means reconnecting the same Google account updates its
    // row rather than adding a second one.
    auto existing = db.query_one(
        "SELECT id FROM calendar_accounts WHERE user_id = ? AND type = 'google' AND subject = ?",
        {account.user_id, account.subject});
    const bool first = !existing;
    if (existing) {
      id = store::text(*existing, "id");
      // An empty sealed_refresh is bound as NULL, so COALESCE keeps the stored one; an empty
      // picture is stored as NULL; any earlier error is cleared.
      db.execute(
          "UPDATE calendar_accounts SET email = ?, name = ?, picture = ?, credentials = "
          "COALESCE(?, credentials), access_token = ?, access_expires_at = ?, error = NULL WHERE "
          "id = ?",
          {account.email, account.name,
           store::nullable(account.picture.empty() ? std::nullopt : std::optional(account.picture)),
           store::nullable(account.sealed_refresh.empty() ? std::nullopt
                                                          : std::optional(account.sealed_refresh)),
           account.sealed_access, account.access_expires_at, id});
    } else {
      // First connection: the account row is created with a new id, and first is true for the
      // calendar loop below.
      id = store::new_id();
      db.execute(
          "INSERT INTO calendar_accounts (id, user_id, type, subject, email, name, picture, "
          "credentials, access_token, access_expires_at, created_at) VALUES (?, ?, 'google', ?, "
          "?, ?, ?, ?, ?, ?, ?)",
          {id, account.user_id, account.subject, account.email, account.name,
           store::nullable(account.picture.empty() ? std::nullopt : std::optional(account.picture)),
           account.sealed_refresh, account.sealed_access, account.access_expires_at,
           store::iso_now()});
    }
    // Collects every Google id in the fresh list, so calendars missing from it can be removed
    // afterwards.
    std::set<std::string> listed;
    for (const auto& c : account.calendars) {
      listed.insert(c.googleid);
      std::optional<std::string> color =
          c.background_color.empty() ? std::nullopt : std::optional(c.background_color);
      auto known = db.query_one("SELECT id FROM calendars WHERE account_id = ? AND googleid = ?",
                                {id, c.googleid});
      // A known calendar keeps its selected flag; only its title, description and colour are
      // refreshed.
      if (known) {
        db.execute(
            "UPDATE calendars SET title = ?, description = ?, background_color = ? WHERE id = ?",
            {c.summary, c.description, store::nullable(color), store::text(*known, "id")});
      } else {
        // A new calendar starts selected only when the account itself is new and the calendar is
        // primary; calendars that appear on a later connection start unselected.
        db.execute(
            "INSERT INTO calendars (id, account_id, googleid, title, description, "
            "background_color, selected) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {store::new_id(), id, c.googleid, c.summary, c.description, store::nullable(color),
             std::int64_t{first && c.primary}});
      }
    }
    // Any stored calendar of this account whose Google id is missing from the fresh list is
    // deleted; an empty list deletes them all.
    for (const auto& row :
         db.query("SELECT id, googleid FROM calendars WHERE account_id = ?", {id}))
      if (!listed.count(store::text(row, "googleid")))
        db.execute("DELETE FROM calendars WHERE id = ?", {store::text(row, "id")});
  });
  return id;
}

std::vector<AccountToImport> accounts_to_import(store::Database& db, const std::string& user_id,
                                                std::int64_t imported_before) {
  std::vector<AccountToImport> out;
  // Rows come ordered by account rowid, so all calendars of one account are consecutive and can be
  // grouped in one pass.
  for (const auto& row : db.query(
           "SELECT a.id AS account_id, a.credentials, a.access_token, a.access_expires_at, c.id, "
           "c.googleid FROM calendars c JOIN calendar_accounts a ON a.id = c.account_id WHERE "
           "a.user_id = ? AND a.type = 'google' AND c.selected = 1 AND (c.fetched_at IS NULL OR "
           "c.fetched_at < ?) ORDER BY a.rowid, c.rowid",
           {user_id, imported_before})) {
    std::string account = store::text(row, "account_id");
    // A new entry starts only when the account id changes: rows (A, c1), (A, c2), (B, c3) give
    // account A with two calendars, then B with one.
    if (out.empty() || out.back().id != account)
      out.push_back({account,
                     store::text(row, "credentials"),
                     store::text(row, "access_token"),
                     store::integer(row, "access_expires_at"),
                     {}});
    out.back().calendars.push_back({store::text(row, "id"), store::text(row, "googleid")});
  }
  return out;
}

void store_import(store::Database& db, const ImportOutcome& outcome, std::int64_t now) {
  db.transaction([&] {
    // An account removed during the import leaves nothing to store, not even fetched_at.
    if (!db.query_one("SELECT 1 FROM calendar_accounts WHERE id = ?", {outcome.account_id})) return;
    // The access token is replaced only when the import renewed it.
    if (outcome.sealed_access)
      db.execute(
          "UPDATE calendar_accounts SET access_token = ?, access_expires_at = ? WHERE id = ?",
          {*outcome.sealed_access, outcome.access_expires_at, outcome.account_id});
    // An empty error is stored as NULL, so a good import clears the message left by an earlier
    // failure.
    db.execute(
        "UPDATE calendar_accounts SET error = ? WHERE id = ?",
        {store::nullable(outcome.error.empty() ? std::nullopt : std::optional(outcome.error)),
         outcome.account_id});
    // A failed calendar is not tried again at once: its owner sees the error, and the next
    // import comes when the cache would have expired anyway.
    for (const auto& id : outcome.attempted)
      db.execute("UPDATE calendars SET fetched_at = ? WHERE id = ? AND account_id = ?",
                 {now, id, outcome.account_id});
    for (const auto& [calendar, entries] : outcome.entries) {
      // Also skips a calendar id that belongs to a different account than the outcome's.
      if (!db.query_one("SELECT 1 FROM calendars WHERE id = ? AND account_id = ?",
                        {calendar, outcome.account_id}))
        continue;
      // Entries are replaced wholesale: the old ones are deleted, then every imported entry is
      // inserted again.
      db.execute("DELETE FROM calendar_entries WHERE calendar_id = ?", {calendar});
      for (const auto& e : entries)
        db.execute(
            "INSERT INTO calendar_entries (calendar_id, title, description, location, starts_at, "
            "ends_at) VALUES (?, ?, ?, ?, ?, ?)",
            {calendar, e.title,
             store::nullable(e.description.empty() ? std::nullopt : std::optional(e.description)),
             store::nullable(e.location.empty() ? std::nullopt : std::optional(e.location)),
             e.start, e.end});
    }
  });
}

}  // namespace brisklane::domain::calendars
