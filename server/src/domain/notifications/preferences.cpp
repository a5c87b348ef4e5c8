// The caller's preferences: boolean settings by name ("desktop", "email_reminder-chat-unread"…),
// one row per user and name. A name never saved reads as on in the client and the service.
#include <string>

#include "domain/directory/records.hpp"
#include "domain/notifications/resolvers.hpp"

namespace brisklane::domain::notifications {

namespace {

constexpr std::size_t kMaxNameBytes = 100;

bool is_setting_name(const std::string& name) {
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

json set_setting(const gql::ResolveInfo& info) {
  const std::string& me = caller_of(info);
  auto& db = db_of(info);
  std::string name = bounded_text(text_arg(info, "name"), "The setting name", kMaxNameBytes);
  if (!is_setting_name(name))
    throw bad_input("A setting name holds letters, digits, dots, dashes and underscores only");
  auto active = bool_arg(info, "active");
  if (!active) throw bad_input("Say whether the setting is on");
  std::string now = store::iso_now();

  // An id names the row to change; one that is not the caller's answers as a missing one. The
  // client's provisional ids ("temp-…") never reach storage, so they only find by name.
  if (auto id = id_arg(info, "id"); id && id->rfind("temp-", 0) != 0) {
    auto row = db.query_one("SELECT user_id FROM settings WHERE id = ?", {*id});
    if (row && store::text(*row, "user_id") != me) throw forbidden("No such setting");
  }
  db.execute(
      "INSERT INTO settings (id, user_id, name, active, created_at, updated_at) VALUES (?, ?, ?, "
      "?, ?, ?) ON CONFLICT (user_id, name) DO UPDATE SET active = excluded.active, updated_at = "
      "excluded.updated_at",
      {store::new_id(), me, name, static_cast<std::int64_t>(*active ? 1 : 0), now, now});
  auto row = db.query_one(
      "SELECT id, name, active, created_at, updated_at FROM settings WHERE user_id = ? AND name = "
      "?",
      {me, name});
  return directory::setting_from_row(*row);
}

}  // namespace brisklane::domain::notifications
