// Team Alpha with one record of every kind, each carrying a marker text, and two outsiders:
// Zed of team Beta, and Tom, in team Alpha but in neither its space nor its private chat.
#pragma once

#include <map>
#include <set>
#include <string>

#include "support/service_fixture.hpp"

namespace brisklane::testing {

// Every text of a seeded record contains this, so an answer carrying one is easy to spot.
inline constexpr const char* kSecretMarker = "alpha-secret";

// A text message body as the client sends it: one paragraph holding `text`.
std::string paragraph(const std::string& text);

struct SeededTeam {
  explicit SeededTeam(InProcessService& s);

  std::string ada, grace;  // the space and the private chat
  std::string tom;         // team Alpha, outside the space and the chat
  std::string zed;         // team Beta
  std::string beta, beta_space;
  // Record ids by kind: team, space, state, task, tag, time_entry, message, privat,
  // privat_message, reaction, wall, file, folder, room, guest, call, event, notification, ai,
  // ai_message, setting, calendar, installation, speech, and within them task_message,
  // room_message, folder_wall, task_file, privat_file, subfolder, room_event.
  std::map<std::string, std::string> id;

  // Ids no record of a member of `caller` may show: for Zed every seeded id (Ada's and Grace's
  // included); for Tom every one outside the team level (the team and its members).
  std::set<std::string> hidden_from(const std::string& caller) const;
};

}  // namespace brisklane::testing
