/*
 * Builds team Alpha's fixture: four users, team Alpha with Grace and Tom, a space shared with
 * Grace, and team Beta for Zed. It then inserts one record of every kind with direct SQL, each
 * text carrying the marker through marked(). All record ids are generated before any insert so
 * rows can reference one another, and hidden_from turns the finished id map into the set a
 * caller's answers must not contain. Only the speech session is created through the service
 * itself, since it lives in memory.
 */
#include "seeded_team.hpp"

#include "store/database.hpp"

namespace brisklane::testing {
namespace {

// One fixed timestamp for every created, updated, start and end column, so rows differ only by id
// and marker.
const char* kWhen = "2026-01-10T10:00:00.000Z";

// marked("task") gives kSecretMarker followed by "-task", so each record's text names its kind.
std::string marked(const std::string& kind) {
  return std::string(kSecretMarker) + "-" + kind;
}

}  // namespace

// Serializes a one-block array to a string, the form the messages body column is given below; the
// block id is fixed at "b1" for every body.
std::string paragraph(const std::string& text) {
  json block = {
      {"id", "b1"},
      {"type", "paragraph"},
      {"props", json::object()},
      {"content", json::array({{{"type", "text"}, {"text", text}, {"styles", json::object()}}})},
      {"children", json::array()}};
  return json::array({block}).dump();
}

// Users must exist before the teams that name them, and team Alpha before its space.
SeededTeam::SeededTeam(InProcessService& s) {
  ada = s.user("Ada");
  grace = s.user("Grace");
  tom = s.user("Tom");
  zed = s.user("Zed");
  // Alpha's team and space names carry the marker; Beta's plain names do not, so Zed's own team
  // never looks like a leak.
  id["team"] = s.team(marked("team"), ada, {grace, tom});
  id["space"] = s.space(id["team"], marked("space"), ada, {grace});
  beta = s.team("Beta", zed);
  beta_space = s.space(beta, "Beta space", zed);
  // Copied out because later inserts reach the map only through the const alias.
  const std::string team = id["team"], space = id["space"];

  // Every kind gets a fresh id before any insert, so a row can reference a record inserted after
  // it. The speech id is later handed to the service as the session id.
  for (const char* kind : {"state",          "task",         "tag",
                           "time_entry",     "message",      "privat",
                           "privat_message", "reaction",     "wall",
                           "file",           "folder",       "room",
                           "guest",          "call",         "event",
                           "notification",   "ai",           "ai_message",
                           "setting",        "calendar",     "installation",
                           "speech",         "task_message", "room_message",
                           "folder_wall",    "task_file",    "privat_file",
                           "subfolder",      "room_event",   "google_calendar"})
    id[kind] = store::new_id();
  // Through a const reference only at() is available, which throws on a misspelled kind instead of
  // inserting an empty id as operator[] would.
  const auto& k = id;
  s.sql("INSERT INTO state_types (id, project_id, value, position) VALUES (?, ?, ?, 9)",
        {k.at("state"), space, marked("state")});
  s.sql("INSERT INTO tags (id, project_id, name) VALUES (?, ?, ?)",
        {k.at("tag"), space, marked("tag")});
  s.sql(
      "INSERT INTO tasks (id, project_id, state_id, sprint_id, author_id, name, description, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {k.at("task"), space, k.at("state"), k.at("tag"), ada, marked("task"), marked("task"), kWhen,
       kWhen});
  s.sql("INSERT INTO task_tags (task_id, tag_id) VALUES (?, ?)", {k.at("task"), k.at("tag")});
  // Grace is the task's assignee; Tom has no link to it.
  s.sql("INSERT INTO task_users (task_id, user_id) VALUES (?, ?)", {k.at("task"), grace});
  s.sql(
      "INSERT INTO tracking_times (id, task_id, user_id, duration, start_time, description, "
      "created_at) VALUES (?, ?, ?, 60, ?, ?, ?)",
      {k.at("time_entry"), k.at("task"), ada, kWhen, marked("time"), kWhen});
  // A space message: project_id is set and privat_id left empty.
  s.sql(
      "INSERT INTO messages (id, team_id, author_id, project_id, body, created_at) VALUES (?, ?, "
      "?, ?, ?, ?)",
      {k.at("message"), team, ada, space, paragraph(marked("message")), kWhen});
  s.sql("INSERT INTO reactions (id, message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?, ?)",
        {k.at("reaction"), k.at("message"), ada, marked("reaction"), kWhen});
  // The private chat's members are Ada and Grace only, which is what keeps Tom outside it.
  s.sql("INSERT INTO privats (id, team_id, name, last_message, created_at) VALUES (?, ?, ?, ?, ?)",
        {k.at("privat"), team, marked("privat"), kWhen, kWhen});
  for (const auto& member : {ada, grace})
    s.sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)",
          {k.at("privat"), member});
  // The same messages table, this time tied to the private chat through privat_id.
  s.sql(
      "INSERT INTO messages (id, team_id, author_id, privat_id, body, created_at) VALUES (?, ?, "
      "?, ?, ?, ?)",
      {k.at("privat_message"), team, ada, k.at("privat"), paragraph(marked("privat-message")),
       kWhen});
  s.sql(
      "INSERT INTO folders (id, team_id, project_id, author_id, name, type, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, 'files', ?, ?)",
      {k.at("folder"), team, space, ada, marked("folder"), kWhen, kWhen});
  s.sql(
      "INSERT INTO files (id, team_id, project_id, folder_id, author_id, name, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)",
      {k.at("file"), team, space, k.at("folder"), ada, marked("file"), kWhen});
  s.sql(
      "INSERT INTO walls (id, team_id, project_id, author_id, title, description, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {k.at("wall"), team, space, ada, marked("wall"), marked("wall"), kWhen, kWhen});
  // Ada and Grace are the room's users.
  s.sql(
      "INSERT INTO meetingrooms (id, team_id, project_id, name, author_id, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {k.at("room"), team, space, marked("room"), ada, kWhen, kWhen});
  for (const auto& member : {ada, grace})
    s.sql("INSERT INTO meetingroom_users (meetingroom_id, user_id) VALUES (?, ?)",
          {k.at("room"), member});
  s.sql("INSERT INTO meeting_guests (id, meetingroom_id, name, created_at) VALUES (?, ?, ?, ?)",
        {k.at("guest"), k.at("room"), marked("guest"), kWhen});
  // The call is in the space, with Ada as its only user.
  s.sql(
      "INSERT INTO videocalls (id, team_id, name, project_id, created_at, updated_at) VALUES (?, "
      "?, ?, ?, ?, ?)",
      {k.at("call"), team, marked("call"), space, kWhen, kWhen});
  s.sql("INSERT INTO videocall_users (videocall_id, user_id) VALUES (?, ?)", {k.at("call"), ada});
  // A team-level event without a space, with Grace invited.
  s.sql(
      "INSERT INTO events (id, team_id, author_id, title, description, start_date, end_date, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {k.at("event"), team, ada, marked("event"), marked("event"), kWhen, kWhen, kWhen, kWhen});
  s.sql("INSERT INTO event_users (event_id, user_id) VALUES (?, ?)", {k.at("event"), grace});
  // Addressed to Ada and authored by Grace, so it is readable only as Ada's.
  s.sql(
      "INSERT INTO notifications (id, user_id, team_id, author_id, type, description, "
      "project_id, created_at) VALUES (?, ?, ?, ?, 'TaskCreated', ?, ?, ?)",
      {k.at("notification"), ada, team, grace, marked("notification"), space, kWhen});
  s.sql(
      "INSERT INTO conversations_ai (id, user_id, team_id, name, created_at) VALUES (?, ?, ?, "
      "?, ?)",
      {k.at("ai"), ada, team, marked("ai"), kWhen});
  s.sql(
      "INSERT INTO messages_ai (id, conversation_id, body, type, created_at) VALUES (?, ?, ?, "
      "'user', ?)",
      {k.at("ai_message"), k.at("ai"), marked("ai-message"), kWhen});
  s.sql(
      "INSERT INTO settings (id, user_id, name, active, created_at, updated_at) VALUES (?, ?, ?, "
      "1, ?, ?)",
      {k.at("setting"), ada, marked("setting"), kWhen, kWhen});
  // Email, name and credentials all carry the marker, so an answer exposing any of them is caught.
  s.sql(
      "INSERT INTO calendar_accounts (id, user_id, type, email, name, credentials) VALUES (?, ?, "
      "'google', ?, ?, ?)",
      {k.at("calendar"), ada, marked("calendar") + "@example.test", marked("calendar"),
       marked("credentials")});
  s.sql("INSERT INTO calendars (id, account_id, googleid, title, selected) VALUES (?, ?, ?, ?, 1)",
        {k.at("google_calendar"), k.at("calendar"), marked("googleid"), marked("google-calendar")});
  // Calendar entries get no tracked id; only their marked title can reveal them.
  s.sql("INSERT INTO calendar_entries (calendar_id, title, starts_at, ends_at) VALUES (?, ?, ?, ?)",
        {k.at("google_calendar"), marked("calendar-entry"), kWhen, kWhen});
  s.sql(
      "INSERT INTO github_installations (id, team_id, installation_id, account_login, "
      "issues_project_id, created_at, updated_at) VALUES (?, ?, 1, ?, ?, ?, ?)",
      {k.at("installation"), team, marked("installation"), space, kWhen, kWhen});
  // Records inside the others: the chats of the task and the room, the folder's contents, the
  // files of the task and the private chat, the room's meeting.
  const std::pair<const char*, const char*> chats[] = {{"task_message", "task_id"},
                                                       {"room_message", "meetingroom_id"}};
  // The parent column name comes from this fixed pair table; task_message is tied to the task, and
  // room_message to the room.
  for (const auto& [kind, column] : chats)
    s.sql(std::string("INSERT INTO messages (id, team_id, author_id, ") + column +
              ", body, created_at) VALUES (?, ?, ?, ?, ?, ?)",
          {k.at(kind), team, ada, std::string(kind) == "task_message" ? k.at("task") : k.at("room"),
           paragraph(marked(kind)), kWhen});
  // A wall inside the folder, as well as in the space.
  s.sql(
      "INSERT INTO walls (id, team_id, project_id, folder_id, author_id, title, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {k.at("folder_wall"), team, space, k.at("folder"), ada, marked("folder-wall"), kWhen, kWhen});
  // Nested under the folder through upfolder_id.
  s.sql(
      "INSERT INTO folders (id, team_id, project_id, upfolder_id, author_id, name, type, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'files', ?, ?)",
      {k.at("subfolder"), team, space, k.at("folder"), ada, marked("subfolder"), kWhen, kWhen});
  s.sql(
      "INSERT INTO files (id, team_id, project_id, task_id, author_id, name, created_at) VALUES "
      "(?, ?, ?, ?, ?, ?, ?)",
      {k.at("task_file"), team, space, k.at("task"), ada, marked("task-file"), kWhen});
  // Belongs to the private chat and has no project.
  s.sql(
      "INSERT INTO files (id, team_id, privat_id, author_id, name, created_at) VALUES (?, ?, ?, "
      "?, ?, ?)",
      {k.at("privat_file"), team, k.at("privat"), ada, marked("privat-file"), kWhen});
  // Tied to the meeting room through meet_id rather than to the space.
  s.sql(
      "INSERT INTO events (id, team_id, meet_id, author_id, title, start_date, end_date, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {k.at("room_event"), team, k.at("room"), ada, marked("room-event"), kWhen, kWhen, kWhen,
       kWhen});
  // Dictation sessions live in memory; Ada opens one the ordinary way.
  s.run(ada, "mutation($id: ID!) { startSpeechSession(sessionId: $id) { __typename } }",
        {{"id", k.at("speech")}});
}

// Every tracked id except the team's goes in for any caller, and for Zed the team id and the user
// ids of Ada, Grace and Tom are added. Any caller other than Zed, Grace included, gets the same
// set as Tom, and Beta's ids never appear in it.
std::set<std::string> SeededTeam::hidden_from(const std::string& caller) const {
  std::set<std::string> out;
  for (const auto& [kind, record] : id)
    if (caller == zed || kind != "team") out.insert(record);
  if (caller == zed) out.insert({ada, grace, tom});
  return out;
}

}  // namespace brisklane::testing
