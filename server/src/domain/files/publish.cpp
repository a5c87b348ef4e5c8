/*
 * Pushes the current state of a file or folder over the hub after a change. publish_file and
 * publish_folder re-read the row by id, pick fallback recipients and hand both to send. send
 * prefers one space-wide event when space_of finds a space for the row, and otherwise sends one
 * addressed event per listed user.
 */
#include "domain/files/publish.hpp"

#include "domain/files/records.hpp"

namespace brisklane::domain::files {

namespace {

// The row's own project_id wins, else the project of its task. The result is null when neither
// gives one, including a task id with no task row.
std::optional<std::string> space_of(store::Database& db, const store::Row& row) {
  if (auto project = store::optional_text(row, "project_id")) return project;
  if (auto task = store::optional_text(row, "task_id")) {
    auto t = db.query_one("SELECT project_id FROM tasks WHERE id = ?", {*task});
    if (t) return store::text(*t, "project_id");
  }
  return std::nullopt;
}

// To the members of the space when there is one, else to each of `members` by name.
void send(const Services& s, const char* topic, const store::Row& row, const json& record,
          const std::vector<std::string>& members) {
  std::string team = store::text(row, "team_id");
  json payload = {{topic, record}};
  if (auto space = space_of(s.db, row)) {
    s.hub.publish(pubsub::Event{topic, team, *space, payload});
    return;
  }
  // Each user gets a separate event with an empty space; an empty member list sends nothing.
  for (const auto& user : members) s.hub.publish(pubsub::Event{topic, team, "", payload, user});
}

std::vector<std::string> column(const std::vector<store::Row>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(store::text(r, "user_id"));
  return out;
}

}  // namespace

void publish_file(const Services& s, const std::string& file_id) {
  auto row = s.db.query_one("SELECT * FROM files WHERE id = ?", {file_id});
  if (!row) return;
  std::vector<std::string> members;
  // These lists are only used when send finds no space for the row, so a space still takes
  // precedence over a chat or room.
  if (auto privat = store::optional_text(*row, "privat_id")) {
    members =
        column(s.db.query("SELECT user_id FROM privat_members WHERE privat_id = ?", {*privat}));
  } else if (auto room = store::optional_text(*row, "meetingroom_id")) {
    members = column(
        s.db.query("SELECT user_id FROM meetingroom_users WHERE meetingroom_id = ?", {*room}));
  } else if (auto author = store::optional_text(*row, "author_id")) {
    members = {*author};
  }
  send(s, "subFile", *row, file_from_row(*row), members);
}

void publish_folder(const Services& s, const std::string& folder_id) {
  auto row = s.db.query_one("SELECT * FROM folders WHERE id = ?", {folder_id});
  if (!row) return;
  std::vector<std::string> members;
  if (auto author = store::optional_text(*row, "author_id")) members = {*author};
  send(s, "subFolder", *row, folder_from_row(*row), members);
}

}  // namespace brisklane::domain::files
