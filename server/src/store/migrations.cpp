/*
 * Supplies the ordered list of schema migrations that the database openers in store/database.hpp
 * take as their default. Each entry pairs a version number and a name with SQL text of several
 * statements. The list is built once, on the first call, and every later call returns that same
 * vector. Most entries carry their SQL inline as raw string literals, but versions 4 and 13 take
 * theirs from kTaskBoardIndexesSql and search_index_migration_sql(), declared in the two other
 * included headers. Later versions alter tables and add indexes on tables made by earlier ones, so
 * each entry relies on all entries before it having run.
 */
#include "store/database.hpp"
#include "store/search_sql.hpp"
#include "store/task_board_migration.hpp"

namespace brisklane::store {

// Append new migrations at the end; never edit one that has shipped.
const std::vector<Migration>& migrations() {
  // The function-local static is initialized once, and C++11 makes concurrent first calls wait for
  // that one initialization; it lives until exit, so the returned reference stays valid. Versions
  // run 1 through 20 in ascending order with no gap. Inside version 10 the order matters:
  // duplicate reactions are deleted first, keeping the lowest rowid of each group, because
  // creating the unique index over existing duplicates would fail. Version 18 wraps each chat
  // column in COALESCE(..., '') since a unique index treats NULLs as distinct; a running call in
  // project P gets the key ('P','','',''), so a second running call there collides.
  static const std::vector<Migration> list = {
      {1, "accounts and teams", R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  firstname TEXT, lastname TEXT, description TEXT, linkedin TEXT, profile_img TEXT,
  is_auth INTEGER NOT NULL DEFAULT 0,
  verified INTEGER NOT NULL DEFAULT 0,
  logged INTEGER NOT NULL DEFAULT 0,
  login TEXT, role TEXT, language TEXT NOT NULL DEFAULT 'en', theme TEXT,
  dark INTEGER NOT NULL DEFAULT 0,
  device_id TEXT, browser_id TEXT, connection TEXT,
  current_team_id TEXT,
  onboarding_checklist TEXT NOT NULL DEFAULT '{}',
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE teams (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  logo TEXT,
  url TEXT UNIQUE,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  ambient_answers INTEGER NOT NULL DEFAULT 0,
  brain_mention INTEGER NOT NULL DEFAULT 0,
  reports_ai INTEGER NOT NULL DEFAULT 0,
  onboarding TEXT,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
-- invited = 1: asked to join but not a member yet.
CREATE TABLE team_members (
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT,
  invited INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  PRIMARY KEY (team_id, user_id)
);
CREATE INDEX team_members_user ON team_members(user_id);
CREATE TABLE settings (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  active INTEGER NOT NULL,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
  UNIQUE (user_id, name)
);
-- Only hashes of tokens are kept, never the tokens themselves.
CREATE TABLE sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  refresh_hash TEXT NOT NULL UNIQUE,
  expires_at INTEGER NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE access_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX access_tokens_session ON access_tokens(session_id);
CREATE TABLE account_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL CHECK (purpose IN ('verify', 'reset')),
  expires_at INTEGER NOT NULL,
  used_at TEXT
);
CREATE INDEX account_tokens_user ON account_tokens(user_id, purpose);
)sql"},
      {2, "spaces, tasks and chats", R"sql(
CREATE TABLE projects (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  is_personal INTEGER NOT NULL DEFAULT 0,
  key TEXT, logo TEXT, color TEXT,
  position REAL NOT NULL DEFAULT 0,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  last_message TEXT,
  updated TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE INDEX projects_team ON projects(team_id);
CREATE TABLE project_members (
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  position REAL,
  last_viewed TEXT,
  PRIMARY KEY (project_id, user_id)
);
CREATE INDEX project_members_user ON project_members(user_id);
CREATE TABLE privats (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  name TEXT, logo TEXT, last_message TEXT,
  updated TEXT, created_at TEXT NOT NULL
);
CREATE TABLE privat_members (
  privat_id TEXT NOT NULL REFERENCES privats(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  last_viewed TEXT,
  PRIMARY KEY (privat_id, user_id)
);
CREATE TABLE state_types (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  value TEXT NOT NULL,
  position INTEGER NOT NULL DEFAULT 0,
  icon INTEGER NOT NULL DEFAULT 1,
  color TEXT, date TEXT
);
CREATE TABLE tags (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  name TEXT NOT NULL, color TEXT,
  is_sprint INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE walls (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  folder_id TEXT, task_id TEXT,
  title TEXT, description TEXT, emoji TEXT, cover TEXT,
  shared INTEGER NOT NULL DEFAULT 0,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE tasks (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  state_id TEXT REFERENCES state_types(id) ON DELETE SET NULL,
  parent_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  sprint_id TEXT REFERENCES tags(id) ON DELETE SET NULL,
  wall_id TEXT REFERENCES walls(id) ON DELETE SET NULL,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  id_code TEXT, name TEXT NOT NULL DEFAULT '', description TEXT, color TEXT,
  logo TEXT, letter TEXT, cover TEXT,
  priority INTEGER,
  deadline TEXT, completed_at TEXT,
  position_section REAL NOT NULL DEFAULT 0,
  position_asignee REAL NOT NULL DEFAULT 0,
  position_duedate REAL NOT NULL DEFAULT 0,
  user_position REAL NOT NULL DEFAULT 0,
  length TEXT,
  recurrent_frequency TEXT, recurrent_amount INTEGER,
  yjs_state BLOB,
  last_message TEXT,
  updated TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE INDEX tasks_project ON tasks(project_id);
CREATE INDEX tasks_parent ON tasks(parent_id);
CREATE TABLE task_users (
  task_id TEXT NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (task_id, user_id)
);
CREATE TABLE task_followers (
  task_id TEXT NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  last_viewed TEXT,
  PRIMARY KEY (task_id, user_id)
);
CREATE TABLE task_tags (
  task_id TEXT NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  tag_id TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
  PRIMARY KEY (task_id, tag_id)
);
CREATE TABLE tracking_times (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  user_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  duration INTEGER NOT NULL DEFAULT 0,
  start_time TEXT, description TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE github_installations (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  installation_id INTEGER NOT NULL,
  account_login TEXT, account_id TEXT, target_type TEXT,
  sync_pr_status INTEGER NOT NULL DEFAULT 0,
  auto_link_by_task_id INTEGER NOT NULL DEFAULT 0,
  create_tasks_from_issues INTEGER NOT NULL DEFAULT 0,
  issues_project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
  repositories TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE github_links (
  id TEXT PRIMARY KEY,
  task_id TEXT NOT NULL REFERENCES tasks(id) ON DELETE CASCADE,
  type TEXT NOT NULL CHECK (type IN ('PR', 'COMMIT')),
  github_id TEXT, number INTEGER, title TEXT, url TEXT, branch TEXT, state TEXT,
  metadata TEXT,
  created_at TEXT NOT NULL
);
)sql"},
      {3, "files, messages, meetings, events, notifications and AI", R"sql(
CREATE TABLE meetingrooms (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  last_message TEXT,
  updated TEXT, created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
-- role: member or invited; in_call marks the room's current video users.
CREATE TABLE meetingroom_users (
  meetingroom_id TEXT NOT NULL REFERENCES meetingrooms(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL DEFAULT 'member',
  in_call INTEGER NOT NULL DEFAULT 0,
  last_viewed TEXT,
  PRIMARY KEY (meetingroom_id, user_id)
);
CREATE TABLE meeting_guests (
  id TEXT PRIMARY KEY,
  meetingroom_id TEXT NOT NULL REFERENCES meetingrooms(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  state TEXT NOT NULL DEFAULT 'pending' CHECK (state IN ('pending', 'accepted', 'rejected')),
  created_at TEXT NOT NULL
);
CREATE TABLE folders (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  upfolder_id TEXT REFERENCES folders(id) ON DELETE CASCADE,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  name TEXT NOT NULL,
  type TEXT NOT NULL DEFAULT 'files' CHECK (type IN ('files', 'docs')),
  category TEXT,
  level INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE files (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  folder_id TEXT REFERENCES folders(id) ON DELETE SET NULL,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  privat_id TEXT REFERENCES privats(id) ON DELETE CASCADE,
  meetingroom_id TEXT REFERENCES meetingrooms(id) ON DELETE CASCADE,
  name TEXT NOT NULL, type TEXT, size REAL, url TEXT, location TEXT, code TEXT,
  base64 TEXT, duration INTEGER, category TEXT,
  shared INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE TABLE messages (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  privat_id TEXT REFERENCES privats(id) ON DELETE CASCADE,
  meetingroom_id TEXT REFERENCES meetingrooms(id) ON DELETE CASCADE,
  file_id TEXT REFERENCES files(id) ON DELETE SET NULL,
  parent_id TEXT REFERENCES messages(id) ON DELETE CASCADE,
  body TEXT, type TEXT NOT NULL DEFAULT 'text',
  created_at TEXT NOT NULL,
  CHECK ((project_id IS NOT NULL) + (task_id IS NOT NULL) + (privat_id IS NOT NULL)
         + (meetingroom_id IS NOT NULL) = 1)
);
CREATE INDEX messages_project ON messages(project_id, created_at);
CREATE INDEX messages_task ON messages(task_id, created_at);
CREATE INDEX messages_privat ON messages(privat_id, created_at);
CREATE INDEX messages_meetingroom ON messages(meetingroom_id, created_at);
CREATE TABLE entities (
  id TEXT PRIMARY KEY,
  message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  type TEXT NOT NULL, id_mention TEXT, label TEXT,
  start INTEGER NOT NULL, "end" INTEGER NOT NULL
);
CREATE TABLE reactions (
  id TEXT PRIMARY KEY,
  message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  emoji TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE events (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE SET NULL,
  meet_id TEXT REFERENCES meetingrooms(id) ON DELETE SET NULL,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  title TEXT, description TEXT, start_date TEXT, end_date TEXT,
  type TEXT NOT NULL DEFAULT 'Event', recurring TEXT, location TEXT, calendar TEXT,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL
);
CREATE TABLE event_users (
  event_id TEXT NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  state TEXT NOT NULL DEFAULT 'invited' CHECK (state IN ('invited', 'accepted', 'rejected')),
  PRIMARY KEY (event_id, user_id)
);
CREATE TABLE videocalls (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  name TEXT,
  meeting TEXT,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  privat_id TEXT REFERENCES privats(id) ON DELETE CASCADE,
  meetingroom_id TEXT REFERENCES meetingrooms(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL, finished_at TEXT
);
CREATE TABLE videocall_users (
  videocall_id TEXT NOT NULL REFERENCES videocalls(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  attendee TEXT,
  PRIMARY KEY (videocall_id, user_id)
);
CREATE TABLE notifications (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  author_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  type TEXT NOT NULL, description TEXT,
  read INTEGER NOT NULL DEFAULT 0, marked INTEGER NOT NULL DEFAULT 0,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  privat_id TEXT REFERENCES privats(id) ON DELETE CASCADE,
  meetingroom_id TEXT REFERENCES meetingrooms(id) ON DELETE CASCADE,
  task_id TEXT REFERENCES tasks(id) ON DELETE CASCADE,
  file_id TEXT REFERENCES files(id) ON DELETE CASCADE,
  wall_id TEXT REFERENCES walls(id) ON DELETE CASCADE,
  event_id TEXT REFERENCES events(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
);
CREATE INDEX notifications_user ON notifications(user_id, created_at);
CREATE TABLE conversations_ai (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  name TEXT, type TEXT NOT NULL DEFAULT 'basic', last_message TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE messages_ai (
  id TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL REFERENCES conversations_ai(id) ON DELETE CASCADE,
  body TEXT NOT NULL, type TEXT NOT NULL CHECK (type IN ('user', 'ai')),
  created_at TEXT NOT NULL
);
CREATE TABLE calendar_accounts (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type TEXT NOT NULL, email TEXT, name TEXT, picture TEXT,
  credentials TEXT
);
CREATE TABLE calendars (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES calendar_accounts(id) ON DELETE CASCADE,
  googleid TEXT, title TEXT, description TEXT, background_color TEXT,
  selected INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE reports (
  id TEXT PRIMARY KEY,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  project_id TEXT REFERENCES projects(id) ON DELETE CASCADE,
  content TEXT, date_start TEXT, date_end TEXT
);
)sql"},
      {4, "task board indexes", kTaskBoardIndexesSql},
      {5, "sign-in provider identities", R"sql(
-- A provider's account (its stable `sub`) belongs to one user; a user may have several.
CREATE TABLE user_identities (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  email TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (provider, subject)
);
CREATE INDEX user_identities_user ON user_identities(user_id);
)sql"},
      {6, "invitation keys", R"sql(
-- An account made by an invitation becomes someone's only with a key that travels in the
-- invitation mail alone: whoever registers it shows they read mail at its address.
CREATE TABLE invitation_keys (
  key_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX invitation_keys_user ON invitation_keys(user_id);
)sql"},
      {7, "pending space invitations", R"sql(
-- A space invitation for an account whose address is not confirmed yet: it becomes a
-- membership when the owner confirms the address, so registering someone else's address
-- opens nothing.
CREATE TABLE pending_project_members (
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (project_id, user_id)
);
CREATE INDEX pending_project_members_user ON pending_project_members(user_id);
)sql"},
      {8, "collaboration rooms", R"sql(
-- A room's Yjs state: a snapshot (the merged update of everything folded so far) and the
-- updates that came after it, appended before anyone else sees them. A fold replaces the
-- snapshot and deletes the log up to folded_through in one transaction.
CREATE TABLE room_snapshots (
  room TEXT PRIMARY KEY,
  state BLOB NOT NULL,
  folded_through INTEGER NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE room_updates (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  room TEXT NOT NULL,
  state BLOB NOT NULL
);
CREATE INDEX room_updates_room ON room_updates(room, seq);
-- Rooms are named by the record they edit; they go with it.
CREATE TRIGGER walls_room_gone AFTER DELETE ON walls BEGIN
  DELETE FROM room_snapshots WHERE room = 'doc:' || old.id;
  DELETE FROM room_updates WHERE room = 'doc:' || old.id;
END;
CREATE TRIGGER tasks_room_gone AFTER DELETE ON tasks BEGIN
  DELETE FROM room_snapshots WHERE room = 'task:' || old.id;
  DELETE FROM room_updates WHERE room = 'task:' || old.id;
END;
CREATE TRIGGER messages_room_gone AFTER DELETE ON messages BEGIN
  DELETE FROM room_snapshots WHERE room = 'message:' || old.id;
  DELETE FROM room_updates WHERE room = 'message:' || old.id;
END;
)sql"},
      {9, "files by stored object", R"sql(
-- Reading an object asks which records point at it; deleting one asks whether any still do.
CREATE INDEX files_location ON files(location);
)sql"},
      {10, "chat lookups", R"sql(
-- Threads, mentions and reactions are read per message; private conversations per member.
CREATE INDEX messages_parent ON messages(parent_id);
CREATE INDEX entities_message ON entities(message_id);
CREATE INDEX privat_members_user ON privat_members(user_id);
-- One reaction per person and emoji on a message; duplicates written before this rule go.
DELETE FROM reactions WHERE rowid NOT IN
  (SELECT MIN(rowid) FROM reactions GROUP BY message_id, user_id, emoji);
CREATE UNIQUE INDEX reactions_once ON reactions(message_id, user_id, emoji);
)sql"},
      {11, "streamed AI answers", R"sql(
-- The service stores a streamed answer the moment it is whole; the client then sends its own
-- copy, which finds this one (awaiting_client = 1) instead of storing the answer twice.
ALTER TABLE messages_ai ADD COLUMN awaiting_client INTEGER NOT NULL DEFAULT 0;
CREATE INDEX messages_ai_conversation ON messages_ai(conversation_id, created_at);
)sql"},
      {12, "event guests and calendar feeds", R"sql(
-- Outside guests of an event, by e-mail address.
CREATE TABLE event_guests (
  event_id TEXT NOT NULL REFERENCES events(id) ON DELETE CASCADE,
  email TEXT NOT NULL,
  PRIMARY KEY (event_id, email)
);
-- A person's agenda is read by the events they are a guest of, a room's event by its room.
CREATE INDEX event_users_user ON event_users(user_id);
CREATE INDEX events_meet ON events(meet_id);
CREATE INDEX events_team_start ON events(team_id, start_date);
-- One private calendar feed address per person and team; only a hash of its secret is kept.
CREATE TABLE calendar_feeds (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  team_id TEXT NOT NULL REFERENCES teams(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL,
  PRIMARY KEY (user_id, team_id)
);
)sql"},
      {13, "full-text search", search_index_migration_sql()},
      {14, "browsers registered for web push", R"sql(
-- A browser's push subscription: where to send (the push service's endpoint, unique per
-- browser) and the keys that encrypt what is sent to it. A browser belongs to the user who
-- registered it last.
CREATE TABLE push_subscriptions (
  endpoint TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  p256dh TEXT NOT NULL,
  auth TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX push_subscriptions_user ON push_subscriptions(user_id);
)sql"},
      {15, "notifications by team", R"sql(
CREATE INDEX notifications_user_team ON notifications(user_id, team_id, created_at);
)sql"},
      {16, "personal API tokens", R"sql(
-- One personal token per user for scripts; only its digest is kept.
CREATE TABLE api_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL UNIQUE REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  last_used_at TEXT
);
)sql"},
      {17, "daily reports by day", R"sql(
-- The AI's daily report of a space is written once per day and read by the team's day.
ALTER TABLE reports ADD COLUMN day TEXT;
ALTER TABLE reports ADD COLUMN created_at TEXT;
CREATE UNIQUE INDEX reports_space_day ON reports(project_id, day);
CREATE INDEX reports_team_day ON reports(team_id, day);
)sql"},
      {18, "video calls on Janus", R"sql(
-- A call runs in one Janus room. The room's secret is derived from the admin key and a seat's
-- token is signed again from its feed and expiry, so neither is stored.
ALTER TABLE videocalls ADD COLUMN room INTEGER;
CREATE UNIQUE INDEX videocalls_room ON videocalls(room);
-- At most one running call per chat: two people starting one at the same moment meet in it.
CREATE UNIQUE INDEX videocalls_running_chat ON videocalls(
  COALESCE(project_id, ''), COALESCE(task_id, ''), COALESCE(privat_id, ''),
  COALESCE(meetingroom_id, '')) WHERE finished_at IS NULL;
ALTER TABLE videocall_users ADD COLUMN feed INTEGER;
ALTER TABLE videocall_users ADD COLUMN seat_expires_at INTEGER;
CREATE INDEX videocall_users_user ON videocall_users(user_id);
)sql"},
      {19, "meeting guests and their seats", R"sql(
-- A visitor's requests are theirs by a pass kept in an HttpOnly cookie (only its hash is
-- stored); a signed-in visitor from another team is known by their account as well.
ALTER TABLE meeting_guests ADD COLUMN pass_hash TEXT;
ALTER TABLE meeting_guests ADD COLUMN user_id TEXT REFERENCES users(id) ON DELETE CASCADE;
ALTER TABLE meeting_guests ADD COLUMN answered_by TEXT REFERENCES users(id) ON DELETE SET NULL;
CREATE INDEX meeting_guests_room ON meeting_guests(meetingroom_id, created_at);
CREATE INDEX meeting_guests_pass ON meeting_guests(pass_hash);
-- An admitted guest's seat in a call, as videocall_users is a member's.
CREATE TABLE videocall_guests (
  videocall_id TEXT NOT NULL REFERENCES videocalls(id) ON DELETE CASCADE,
  guest_id TEXT NOT NULL REFERENCES meeting_guests(id) ON DELETE CASCADE,
  feed INTEGER NOT NULL,
  seat_expires_at INTEGER NOT NULL,
  PRIMARY KEY (videocall_id, guest_id)
);
)sql"},
      {20, "calendar accounts from Google", R"sql(
-- A connected Google account keeps its grant sealed (credentials: the refresh token;
-- access_token: the current one) and the reason its last import failed, shown to its owner.
-- A feature account (tasks, meetings) is a built-in feed the owner turns on or off.
ALTER TABLE calendar_accounts ADD COLUMN subject TEXT;
ALTER TABLE calendar_accounts ADD COLUMN feature TEXT;
ALTER TABLE calendar_accounts ADD COLUMN active INTEGER;
ALTER TABLE calendar_accounts ADD COLUMN access_token TEXT;
ALTER TABLE calendar_accounts ADD COLUMN access_expires_at INTEGER;
ALTER TABLE calendar_accounts ADD COLUMN error TEXT;
ALTER TABLE calendar_accounts ADD COLUMN created_at TEXT;
CREATE INDEX calendar_accounts_user ON calendar_accounts(user_id);
CREATE UNIQUE INDEX calendar_accounts_google ON calendar_accounts(user_id, subject)
  WHERE type = 'google';
CREATE UNIQUE INDEX calendar_accounts_feature ON calendar_accounts(user_id, feature)
  WHERE type = 'feature';
-- When the calendar's events were last imported; NULL: import on the next read.
ALTER TABLE calendars ADD COLUMN fetched_at INTEGER;
CREATE UNIQUE INDEX calendars_account_googleid ON calendars(account_id, googleid);
-- The imported events of a calendar, replaced whole at each import.
CREATE TABLE calendar_entries (
  calendar_id TEXT NOT NULL REFERENCES calendars(id) ON DELETE CASCADE,
  title TEXT, description TEXT, location TEXT,
  starts_at TEXT NOT NULL, ends_at TEXT NOT NULL
);
CREATE INDEX calendar_entries_calendar ON calendar_entries(calendar_id, starts_at);
)sql"},
  };
  // Callers receive a reference to the one static vector rather than a copy, and the openers'
  // default argument binds to it as well. Version 8's triggers find a room by a prefix joined to
  // the deleted record's id, so deleting task abc removes the rows for room 'task:abc' from both
  // room_snapshots and room_updates.
  return list;
}

}  // namespace brisklane::store
