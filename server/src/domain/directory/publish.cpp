/*
 * Pushes the current state of users, teams and spaces to the hub as subscription events. Each
 * event is built from a fresh load and addressed by team; space events are also addressed by
 * space, and optionally to one user.
 */
#include "domain/directory/publish.hpp"

#include "domain/directory/records.hpp"

namespace brisklane::domain::directory {

// Payloads are built for no particular viewer, so private fields stay null.
void publish_user(const Services& s, const std::string& user_id) {
  auto user = load_user(s.db, user_id, "");
  if (!user) return;
  // One event goes to each team the user belongs to, each carrying the same payload.
  for (const auto& r :
       s.db.query("SELECT team_id FROM team_members WHERE user_id = ?", {user_id})) {
    pubsub::Event e{"subUser", store::text(r, "team_id"), "", {{"subUser", *user}}};
    s.hub.publish(e);
  }
}

void publish_team(const Services& s, const std::string& team_id) {
  auto team = load_team(s.db, team_id);
  if (!team) return;
  s.hub.publish(pubsub::Event{"subTeam", team_id, "", {{"subTeam", *team}}});
}

namespace {

// `only_user` empty: every member of the space.
void send_project(const Services& s, const std::string& project_id, const std::string& only_user) {
  auto project = load_project(s.db, project_id, "");
  if (!project) return;
  // The team comes from the project record's _teamId member, so the event is addressed to that
  // team and that space.
  std::string team = (*project)["_teamId"].get<std::string>();
  s.hub.publish(
      pubsub::Event{"subProject", team, project_id, {{"subProject", *project}}, only_user});
}

}  // namespace

void publish_project(const Services& s, const std::string& project_id) {
  send_project(s, project_id, "");
}

void publish_project_to_member(const Services& s, const std::string& project_id,
                               const std::string& user_id) {
  send_project(s, project_id, user_id);
}

}  // namespace brisklane::domain::directory
