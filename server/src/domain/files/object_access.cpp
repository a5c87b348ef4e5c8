#include "domain/files/object_access.hpp"

#include <string_view>

#include "domain/files/records.hpp"
#include "domain/membership.hpp"

namespace brisklane::domain::files {

namespace {

// The kinds of record a path segment may name.
enum Kind : unsigned { Space = 1, Privat = 2, Task = 4, Meetingroom = 8, AnyChat = 15 };

enum class Seen { NoSuchRecord, Visible, Hidden };

// Each statement takes (user, id) and yields one row with `visible` when the id names a record
// of its kind.
struct KindQuery {
  Kind kind;
  const char* sql;
};
constexpr KindQuery kKindQueries[] = {
    {Space,
     "SELECT EXISTS (SELECT 1 FROM project_members m WHERE m.project_id = p.id AND m.user_id = "
     "?) AS visible FROM projects p WHERE p.id = ?"},
    {Privat,
     "SELECT EXISTS (SELECT 1 FROM privat_members m WHERE m.privat_id = p.id AND m.user_id = ?) "
     "AS visible FROM privats p WHERE p.id = ?"},
    {Task,
     "SELECT EXISTS (SELECT 1 FROM project_members m WHERE m.project_id = t.project_id AND "
     "m.user_id = ?) AS visible FROM tasks t WHERE t.id = ?"},
    {Meetingroom,
     "SELECT EXISTS (SELECT 1 FROM meetingroom_users m WHERE m.meetingroom_id = r.id AND "
     "m.user_id = ?) AS visible FROM meetingrooms r WHERE r.id = ?"},
};

Seen seen(store::Database& db, const std::string& user, const std::string& id, unsigned kinds) {
  for (const auto& q : kKindQueries) {
    if (!(kinds & q.kind)) continue;
    if (auto row = db.query_one(q.sql, {user, id}))
      return store::integer(*row, "visible") ? Seen::Visible : Seen::Hidden;
  }
  return Seen::NoSuchRecord;
}

// Where the client's path layouts name a record: the segment that marks the layout, the
// segment holding the record's id, and the kinds it may be.
struct Layout {
  std::size_t marker_at;
  std::string_view marker;
  std::size_t id_at;
  unsigned kinds;
};
constexpr Layout kLayouts[] = {
    {1, "docs", 2, Space},      {2, "files", 1, Space}, {1, "projects", 2, Space},
    {1, "privates", 2, Privat}, {1, "tasks", 2, Task},  {1, "meetingrooms", 2, Meetingroom},
    {1, "chats", 2, AnyChat},
};

}  // namespace

storage::FileStorage& storage_of(const gql::ResolveInfo& info) {
  storage::FileStorage* files = context_of(info).services->files;
  if (!files || !files->objects) throw not_configured("Files cannot be stored on this service");
  return *files;
}

bool may_store_at(store::Database& db, const std::string& user_id, const storage::ObjectKey& key) {
  if (!is_team_member(db, user_id, key.team())) return false;
  const auto& segments = key.segments;
  for (const auto& layout : kLayouts) {
    if (segments.size() <= std::max(layout.marker_at, layout.id_at)) continue;
    if (segments[layout.marker_at] != layout.marker) continue;
    if (seen(db, user_id, segments[layout.id_at], layout.kinds) == Seen::Hidden) return false;
  }
  return true;
}

bool may_read_object(store::Database& db, const std::string& user_id,
                     const storage::ObjectKey& key) {
  if (may_store_at(db, user_id, key)) return true;
  return db
      .query_one(std::string("SELECT 1 FROM files f WHERE f.location = ? AND ") + kVisibleFile,
                 {key.path, user_id, user_id, user_id, user_id, user_id})
      .has_value();
}

}  // namespace brisklane::domain::files
