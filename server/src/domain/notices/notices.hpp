// Include as "domain/notices/notices.hpp"; CMake target brisklane_domain_notices.
// Notifications: what the service records for a user who should hear about an event, and the
// preferences (settings) that decide where it reaches them.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/context.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::notices {

// One thing a user should hear about. Empty ids are left out of the record.
struct Notice {
  std::string recipient{};
  std::string author{};
  std::string team{};
  // Its prefix decides what a click opens in the client: "mentions", "task", "file", "event"…
  std::string type{};
  // The preference option that governs it, e.g. "task-join" (setting "desktop_task-join").
  std::string option{};
  // An English sentence from the client's fixed templates, which it translates.
  std::string description{};
  std::string project{}, privat{}, meetingroom{}, task{}, file{}, doc{}, event{};
};

// Records the notice and delivers it to the recipient's live subscriptions and, when their
// desktop preferences allow, to their browsers by web push. Nothing is recorded for the author
// themself nor for a recipient who is not a member of the team. Returns the new id, or none.
std::optional<std::string> notify(const Services& services, const Notice& notice);

// Whether the user's setting is on; a setting never saved counts as on.
bool setting_on(store::Database& db, const std::string& user_id, const std::string& name);

// Web push goes out when the "desktop" channel and its option are both on.
bool wants_push(store::Database& db, const std::string& user_id, const std::string& option);

// The notification record as the resolvers answer it (ids in "_" members for references).
extern const RecordTable kNotificationRecord;
std::optional<nlohmann::ordered_json> load_notification(store::Database& db, const std::string& id);

// What a browser shows for a push: title, body and the address a click opens.
nlohmann::ordered_json push_message(store::Database& db, const Notice& notice);

}  // namespace brisklane::domain::notices
