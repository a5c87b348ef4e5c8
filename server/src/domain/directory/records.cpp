/*
 * Reads and writes the directory tables: users and their settings, teams, team and space
 * membership, and spaces (projects) with their board columns. Reads build records through the
 * field tables. User records get their viewer-only members from user_from_row, and space records
 * carry the viewer's own position and unread count from kProjectColumns. member_projects builds a
 * whole sidebar of spaces and their members in four statements, while team_users and project_users
 * load each user separately. create_team and create_project also enrol their author, and
 * create_project adds three starting columns.
 */
#include "domain/directory/records.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "domain/record_columns.hpp"
#include "domain/record_table.hpp"

namespace brisklane::domain::directory {

using store::integer;
using store::Row;

namespace {

constexpr RecordField kSettingFields[] = {
    {"__typename", "Setting", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::Text},
    {"active", "active", field::Boolean},
    {"createdAt", "created_at", field::Text},
    {"updatedAt", "updated_at", field::Text},
};
static_assert(has_unique_names(kSettingFields));

// Members a viewer sees of their own record only are Supplied: user_from_row fills them in.
constexpr RecordField kUserFields[] = {
    {"__typename", "User", field::Constant},
    {"id", "id", field::Text},
    {"email", "email", field::TextOrNull},
    {"firstname", "firstname", field::TextOrNull},
    {"lastname", "lastname", field::TextOrNull},
    {"description", "description", field::TextOrNull},
    {"linkedin", "linkedin", field::TextOrNull},
    {"profileImg", "profile_img", field::TextOrNull},
    {"isAuth", "is_auth", field::Boolean},
    {"logged", "logged", field::Boolean},
    {"login", "login", field::TextOrNull},
    {"role", "role", field::TextOrNull},
    {"language", "language", field::TextOrNull},
    {"theme", "theme", field::TextOrNull},
    {"dark", "dark", field::Boolean},
    {"deviceId", "device_id", field::Supplied},
    {"browserId", "browser_id", field::Supplied},
    {"connection", "connection", field::TextOrNull},
    {"settings", "", field::Supplied},
    {"onboardingChecklist", "onboarding_checklist", field::Supplied},
    {"createdAt", "created_at", field::TextOrNull},
    {"updatedAt", "updated_at", field::TextOrNull},
    {"_teamId", "current_team_id", field::TextOrNull},
};
static_assert(has_unique_names(kUserFields));

constexpr RecordField kBasicUserFields[] = {
    {"__typename", "User", field::Constant},
    {"id", "id", field::Text},
    {"email", "email", field::Text},
    {"isAuth", "is_auth", field::Boolean},
};
static_assert(has_unique_names(kBasicUserFields));

constexpr RecordField kTeamFields[] = {
    {"__typename", "Team", field::Constant},
    {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},
    {"logo", "logo", field::TextOrNull},
    {"url", "url", field::TextOrNull},
    {"ambientAnswers", "ambient_answers", field::Boolean},
    {"brainMention", "brain_mention", field::Boolean},
    {"reportsAi", "reports_ai", field::Boolean},
    {"onboarding", "onboarding", field::StoredJson},
    {"createdAt", "created_at", field::TextOrNull},
    {"_authorId", "author_id", field::TextOrNull},
};
static_assert(has_unique_names(kTeamFields));

// `position` is the viewer's own place for the space when they set one (the statements below
// read it as shown_position).
constexpr RecordField kProjectFields[] = {
    {"__typename", "Project", field::Constant}, {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},        {"isPersonal", "is_personal", field::Boolean},
    {"key", "key", field::TextOrNull},          {"logo", "logo", field::TextOrNull},
    {"color", "color", field::TextOrNull},      {"position", "shown_position", field::Real},
    {"unread", "unread", field::Integer},       {"lastMessage", "last_message", field::TextOrNull},
    {"updated", "updated", field::TextOrNull},  {"createdAt", "created_at", field::TextOrNull},
    {"_teamId", "team_id", field::Text},
};
static_assert(has_unique_names(kProjectFields));

constexpr RecordField kBasicProjectFields[] = {
    {"__typename", "Project", field::Constant}, {"id", "id", field::Text},
    {"name", "name", field::TextOrNull},        {"logo", "logo", field::TextOrNull},
    {"color", "color", field::TextOrNull},
};
static_assert(has_unique_names(kBasicProjectFields));

// Returns all of a user's settings ordered by name, or an empty array when they have none.
json user_settings(store::Database& db, const std::string& user_id) {
  return records_from_rows(
      kSettingFields,
      db.query("SELECT id, name, active, created_at, updated_at FROM settings WHERE user_id = ? "
               "ORDER BY name",
               {user_id}));
}

// Every step of the checklist answers, unset steps as false.
json full_checklist(const Row& row) {
  // The fallback given to stored_json_or is an empty object. Only the eight listed keys are
  // answered, so other stored keys are dropped and missing ones read false.
  json checklist = stored_json_or(row, "onboarding_checklist", json::object());
  json full = json::object();
  for (const char* key : {"learnBasics", "inviteTeam", "joinCommunity", "checkoutAiAgents",
                          "askAiForHelp", "downloadApp", "personalizePlatform", "dismissed"})
    full[key] = checklist.value(key, false);
  return full;
}

// `viewer_settings` is only read when the row is the viewer's own: others never see settings.
json user_from_row(const Row& row, const std::string& viewer_id, const json& viewer_settings) {
  // The Supplied members are set below by position, which counts on the record keeping kUserFields
  // order so that index_of gives each member's place.
  json user = record_from_row(kUserFields, row);
  auto& members = user.get_ref<json::object_t&>();
  auto member = [&](std::size_t index) -> json& {
    return (members.begin() + static_cast<std::ptrdiff_t>(index))->second;
  };
  // Another user's record keeps deviceId, browserId and onboardingChecklist as record_from_row
  // left them, and gets an empty settings array.
  if (store::text(row, "id") == viewer_id) {
    member(index_of(kUserFields, "deviceId")) = text_or_null(row, "device_id");
    member(index_of(kUserFields, "browserId")) = text_or_null(row, "browser_id");
    member(index_of(kUserFields, "settings")) = viewer_settings;
    member(index_of(kUserFields, "onboardingChecklist")) = full_checklist(row);
  } else {
    member(index_of(kUserFields, "settings")) = json::array();
  }
  return user;
}

// load_user and member_projects both read this column list, so user_from_row finds every column it
// reads.
constexpr const char* kUserColumns =
    "id, email, firstname, lastname, description, linkedin, profile_img, is_auth, logged, login, "
    "role, language, theme, dark, device_id, browser_id, connection, current_team_id, "
    "onboarding_checklist, created_at, updated_at";

// Takes the viewer (for the unread count) before the statement's own parameters. `updated` is
// when the viewer last read the space's chat, which the unread figure compares with.
constexpr const char* kProjectColumns =
    "p.id, p.team_id, p.name, p.is_personal, p.key, p.logo, p.color, COALESCE(m.position, "
    "p.position) AS shown_position, p.last_message, COALESCE(m.last_viewed, p.updated) AS updated, "
    "p.created_at, (SELECT COUNT(*) "
    "FROM messages x WHERE x.project_id = p.id AND x.parent_id IS NULL AND (x.author_id IS NULL "
    "OR x.author_id <> ?) AND x.created_at > COALESCE(m.last_viewed, '')) AS unread";

}  // namespace

json basic_user_from_row(const store::Row& row) {
  return record_from_row(kBasicUserFields, row);
}

json setting_from_row(const store::Row& row) {
  return record_from_row(kSettingFields, row);
}

json basic_project_from_row(const store::Row& row) {
  return record_from_row(kBasicProjectFields, row);
}

std::optional<json> load_user(store::Database& db, const std::string& user_id,
                              const std::string& viewer_id) {
  auto row =
      db.query_one(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?", {user_id});
  if (!row) return std::nullopt;
  // Settings cost one more statement, so they are read only for the viewer's own record.
  bool self = user_id == viewer_id;
  return user_from_row(*row, viewer_id, self ? user_settings(db, user_id) : json::array());
}

std::optional<json> load_team(store::Database& db, const std::string& team_id) {
  auto row = db.query_one(
      "SELECT id, name, logo, url, author_id, ambient_answers, brain_mention, reports_ai, "
      "onboarding, created_at FROM teams WHERE id = ?",
      {team_id});
  if (!row) return std::nullopt;
  return record_from_row(kTeamFields, *row);
}

std::optional<json> load_project(store::Database& db, const std::string& project_id,
                                 const std::string& viewer_id) {
  // kProjectColumns holds the first ?, so the viewer is bound twice: first for the unread count,
  // then for the membership join. The LEFT JOIN still returns a space the viewer is not in, with
  // p.position and p.updated standing in for their own values.
  auto row = db.query_one(std::string("SELECT ") + kProjectColumns +
                              " FROM projects p LEFT JOIN project_members m ON m.project_id = p.id "
                              "AND m.user_id = ? WHERE p.id = ?",
                          {viewer_id, viewer_id, project_id});
  if (!row) return std::nullopt;
  return record_from_row(kProjectFields, *row);
}

json member_projects(store::Database& db, const std::string& team_id,
                     const std::string& viewer_id) {
  // Four statements whatever the number of spaces: the spaces with their unread counts, who is
  // a member of which (in primary-key order, as a single space's member list is), each of those
  // members once, and the viewer's own settings. Each member is built once and copied into the
  // spaces they belong to.
  auto rows = db.query(std::string("SELECT ") + kProjectColumns +
                           " FROM projects p JOIN project_members m ON m.project_id = p.id AND "
                           "m.user_id = ? WHERE p.team_id = ? ORDER BY COALESCE(m.position, "
                           "p.position), p.created_at",
                       {viewer_id, viewer_id, team_id});
  json out = json::array();
  // A viewer in no space of the team gets an empty array without the other three statements.
  if (rows.empty()) return out;

  std::vector<std::pair<std::string, std::string>> memberships;  // (space, user) by space
  std::unordered_map<std::string, std::size_t> first_member_of;
  std::map<std::string, json, std::less<>> members;  // by id
  json member_ids = json::array();
  // Rows arrive grouped by space, so each space's members form one run in memberships, and
  // first_member_of records where each run starts.
  for (const auto& r : db.query(
           "SELECT mm.project_id, mm.user_id FROM project_members me JOIN projects p ON p.id = "
           "me.project_id JOIN project_members mm ON mm.project_id = me.project_id WHERE "
           "me.user_id = ? AND p.team_id = ? ORDER BY mm.project_id, mm.user_id",
           {viewer_id, team_id})) {
    memberships.emplace_back(store::text(r, "project_id"), store::text(r, "user_id"));
    first_member_of.try_emplace(memberships.back().first, memberships.size() - 1);
    // try_emplace leaves a null entry for each new user id, and the id is collected once for the
    // batch read below.
    if (members.try_emplace(memberships.back().second).second)
      member_ids.push_back(memberships.back().second);
  }
  // Whenever rows came back the viewer is among the members, since every space here is one of
  // theirs. Settings are read once and shared by every copy of the viewer's record.
  json settings = members.count(viewer_id) ? user_settings(db, viewer_id) : json::array();
  // The ids go in as one JSON array text that json_each unpacks, so a single bound value covers
  // any number of members.
  for (const auto& r : db.query(std::string("SELECT ") + kUserColumns +
                                    " FROM users WHERE id IN (SELECT value FROM json_each(?))",
                                {member_ids.dump()}))
    members[store::text(r, "id")] = user_from_row(r, viewer_id, settings);

  for (const auto& r : rows) {
    json p = record_from_row(kProjectFields, r);
    json users = json::array();
    auto first = first_member_of.find(store::text(r, "id"));
    // A space with no membership run starts at memberships.size(), so the body never runs and
    // first is never read. Otherwise i walks that space's run until the space id changes.
    for (std::size_t i = first == first_member_of.end() ? memberships.size() : first->second;
         i < memberships.size() && memberships[i].first == first->first; ++i) {
      const json& user = members[memberships[i].second];
      if (!user.is_null()) users.push_back(user);  // null: no such user row any more
    }
    auto& members_of_p = p.get_ref<json::object_t&>();
    members_of_p.emplace_back("_users", std::move(users));
    members_of_p.emplace_back("_unreadCounted", true);
    // The position read above is the viewer's own, so Project.position need not look again.
    members_of_p.emplace_back("_positionFor", viewer_id);
    out.push_back(std::move(p));
  }
  return out;
}

json team_users(store::Database& db, const std::string& team_id, bool invited,
                const std::string& viewer_id) {
  json out = json::array();
  // invited is stored as 0 or 1, so the flag is bound as an integer. Each row then costs its own
  // load_user, and an id with no user row is skipped.
  for (const auto& r : db.query(
           "SELECT user_id FROM team_members WHERE team_id = ? AND invited = ? ORDER BY created_at",
           {team_id, static_cast<std::int64_t>(invited ? 1 : 0)})) {
    if (auto u = load_user(db, store::text(r, "user_id"), viewer_id)) out.push_back(*u);
  }
  return out;
}

json project_users(store::Database& db, const std::string& project_id,
                   const std::string& viewer_id) {
  json out = json::array();
  for (const auto& r :
       db.query("SELECT user_id FROM project_members WHERE project_id = ?", {project_id})) {
    if (auto u = load_user(db, store::text(r, "user_id"), viewer_id)) out.push_back(*u);
  }
  return out;
}

std::string insert_user(store::Database& db, const NewUser& user) {
  std::string id = store::new_id();
  std::string now = store::iso_now();
  // password_hash and profile_img pass through store::nullable; the other values are bound as
  // given, with booleans as 0 or 1.
  db.execute(
      "INSERT INTO users (id, email, password_hash, firstname, lastname, profile_img, is_auth, "
      "verified, login, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, user.email, store::nullable(user.password_hash), user.firstname, user.lastname,
       store::nullable(user.profile_img), static_cast<std::int64_t>(user.is_auth),
       static_cast<std::int64_t>(user.verified), user.login, now, now});
  return id;
}

// Lowercases letters and digits and turns each run of other characters between them into one dash,
// dropping leading and trailing runs: "Ana's Team!" gives "ana-s-team". It stops once the label
// reaches 40 or more characters, and a name with no letters or digits gives "team".
std::string url_label(const std::string& name) {
  std::string out;
  bool dash = false;
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      if (dash && !out.empty()) out.push_back('-');
      out.push_back(static_cast<char>(std::tolower(c)));
      dash = false;
    } else {
      dash = true;
    }
    if (out.size() >= 40) break;
  }
  return out.empty() ? "team" : out;
}

std::string create_team(store::Database& db, const std::string& name,
                        const std::string& author_id) {
  std::string id = store::new_id();
  std::string base = url_label(name);
  std::string url = base;
  // Tries the bare label, then label-2, label-3 and so on until no team uses it: with "team" and
  // "team-2" taken, the new team gets "team-3".
  for (int n = 2; db.query_one("SELECT 1 FROM teams WHERE url = ?", {url}); ++n)
    url = base + "-" + std::to_string(n);
  std::string now = store::iso_now();
  db.execute(
      "INSERT INTO teams (id, name, url, author_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, "
      "?)",
      {id, name, url, author_id, now, now});
  // The author joins as an ordinary member first and is then raised to owner.
  add_team_member(db, id, author_id);
  db.execute("UPDATE team_members SET role = 'owner' WHERE team_id = ? AND user_id = ?",
             {id, author_id});
  return id;
}

void add_team_member(store::Database& db, const std::string& team_id, const std::string& user_id) {
  // Adding an existing member clears their invited flag instead of failing.
  db.execute(
      "INSERT INTO team_members (team_id, user_id, invited, created_at) VALUES (?, ?, 0, ?) "
      "ON CONFLICT (team_id, user_id) DO UPDATE SET invited = 0",
      {team_id, user_id, store::iso_now()});
  // Sets the current team only for a user who has none, leaving an existing choice alone.
  db.execute("UPDATE users SET current_team_id = COALESCE(current_team_id, ?) WHERE id = ?",
             {team_id, user_id});
}

void ensure_personal_space(store::Database& db, const std::string& team_id,
                           const std::string& user_id) {
  // A personal space counts only when it lies in this team and this user is its member, so each
  // team gets its own.
  if (db.query_one("SELECT 1 FROM projects p JOIN project_members m ON m.project_id = p.id "
                   "WHERE p.team_id = ? AND p.is_personal = 1 AND m.user_id = ?",
                   {team_id, user_id}))
    return;
  create_project(db, team_id, "Personal", user_id, true);
}

std::string create_project(store::Database& db, const std::string& team_id, const std::string& name,
                           const std::string& author_id, bool personal) {
  std::string id = store::new_id();
  std::string now = store::iso_now();
  std::string key;
  // The key is the name's first three letters, upper-cased: "3D Lab" gives "DLA" and "Personal"
  // gives "PER". A name without letters gets "SPC".
  for (unsigned char c : name)
    if (std::isalpha(c) && key.size() < 3) key.push_back(static_cast<char>(std::toupper(c)));
  if (key.empty()) key = "SPC";
  auto max = db.query_one("SELECT COALESCE(MAX(position), 0) AS p FROM projects WHERE team_id = ?",
                          {team_id});
  // The new space goes after the team's last one; in a team with no spaces COALESCE gives 0, so
  // the position is 1.
  double position = (max ? store::real(*max, "p") : 0) + 1;
  db.execute(
      "INSERT INTO projects (id, team_id, name, is_personal, key, color, position, author_id, "
      "updated, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id, team_id, name, static_cast<std::int64_t>(personal), key, std::string("#47A1ED"),
       position, author_id, now, now, now});
  add_project_member(db, id, author_id);
  // Numbered from 1 as the board renumbers columns; "Completed" is the column the board
  // treats as done (completion time, the completed window, out of the due-date columns).
  struct Column {
    const char* value;
    std::int64_t icon;
  };
  constexpr Column columns[] = {{"To Do", 1}, {"In Progress", 3}, {"Completed", 4}};
  std::int64_t next = 0;
  // next counts up from 1, so the columns take positions 1, 2 and 3 with icons 1, 3 and 4.
  for (const auto& column : columns)
    db.execute(
        "INSERT INTO state_types (id, project_id, value, position, icon, date) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {store::new_id(), id, std::string(column.value), ++next, column.icon, now});
  return id;
}

void add_project_member(store::Database& db, const std::string& project_id,
                        const std::string& user_id) {
  // ON CONFLICT DO NOTHING makes a repeated membership a no-op, so join_space and create_project
  // can call this without checking first.
  db.execute(
      "INSERT INTO project_members (project_id, user_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
      {project_id, user_id});
}

}  // namespace brisklane::domain::directory
