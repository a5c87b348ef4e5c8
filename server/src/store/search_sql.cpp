#include "store/search_sql.hpp"

#include <vector>

namespace brisklane::store {

namespace {

// The words a record is found by: block documents (rich text) are read as the text of their
// inline items, an item that opens a block's content starting a new word; anything that is not
// a block document is taken as it is, so a malformed body is still found and never fails the
// write that stores it.
std::string plain_text(const std::string& column) {
  return "(CASE WHEN json_valid(" + column + ") AND json_type(" + column +
         ") = 'array' THEN (SELECT trim(group_concat(CASE WHEN path LIKE '%[0]' THEN ' ' ELSE "
         "'' END || value, '')) FROM json_tree(" +
         column + ") WHERE key = 'text' AND type = 'text') ELSE " + column + " END)";
}

struct Source {
  const char* kind;   // search_entries.kind
  const char* table;  // the searched table
  std::string (*title)(const std::string& row);
  std::string (*body)(const std::string& row);
  const char* watched;  // the columns whose edits change what the record is found by
  std::string (*indexed)(const std::string& row);  // which rows are searchable
};

std::string entry_of(const Source& s, const std::string& row) {
  return std::string("(SELECT id FROM search_entries WHERE kind = '") + s.kind +
         "' AND record_id = " + row + ".id)";
}

std::string triggers(const Source& s) {
  const std::string t = s.table;
  const std::string k = s.kind;
  std::string add_new = "  INSERT INTO search_entries (kind, record_id) SELECT '" + k +
                        "', new.id WHERE " + s.indexed("new") +
                        ";\n  INSERT INTO search_text (rowid, title, body) SELECT " +
                        entry_of(s, "new") + ", " + s.title("new") + ", " + s.body("new") +
                        " WHERE " + s.indexed("new") + ";\n";
  std::string remove_old = "  DELETE FROM search_text WHERE rowid = " + entry_of(s, "old") +
                           ";\n  DELETE FROM search_entries WHERE kind = '" + k +
                           "' AND record_id = old.id;\n";
  return "CREATE TRIGGER " + t + "_search_insert AFTER INSERT ON " + t + " BEGIN\n" + add_new +
         "END;\nCREATE TRIGGER " + t + "_search_update AFTER UPDATE OF " + s.watched + " ON " + t +
         " BEGIN\n" + remove_old + add_new + "END;\nCREATE TRIGGER " + t +
         "_search_delete AFTER DELETE ON " + t + " BEGIN\n" + remove_old + "END;\n" +
         // Records stored before the index existed.
         "INSERT INTO search_entries (kind, record_id) SELECT '" + k + "', id FROM " + t +
         " AS x WHERE " + s.indexed("x") +
         ";\nINSERT INTO search_text (rowid, title, body) SELECT e.id, " + s.title("x") + ", " +
         s.body("x") + " FROM search_entries e JOIN " + t +
         " x ON x.id = e.record_id WHERE e.kind = '" + k + "';\n";
}

std::string always(const std::string&) {
  return "1";
}
std::string no_text(const std::string&) {
  return "NULL";
}

const Source kSources[] = {
    {"task", "tasks", [](const std::string& r) { return r + ".name"; },
     [](const std::string& r) { return plain_text(r + ".description"); }, "name, description",
     always},
    {"doc", "walls", [](const std::string& r) { return r + ".title"; },
     [](const std::string& r) { return plain_text(r + ".description"); }, "title, description",
     always},
    {"file", "files", [](const std::string& r) { return r + ".name"; }, no_text, "name", always},
    // Lines the service writes itself (someone joined, a call ended) are not what people search.
    {"message", "messages", no_text, [](const std::string& r) { return plain_text(r + ".body"); },
     "body, type", [](const std::string& r) { return r + ".type IN ('text', 'file')"; }},
};

// The spaces of the caller's team they are a member of: (team, caller).
constexpr const char* kMySpace = "SELECT project_id FROM project_members WHERE user_id = ?";

constexpr const char* kHitOf =
    " FROM search_text JOIN search_entries e ON e.id = search_text.rowid AND e.kind = ";

// The filters every kind shares: space, start date, end date.
std::string filters(const std::string& created) {
  return " AND (? IS NULL OR p.id = ?) AND (? IS NULL OR " + created + " >= ?) AND (? IS NULL OR " +
         created + " <= ?)";
}

// Title matches count more than matches in the text.
constexpr const char* kScore = "bm25(search_text, 4.0, 1.0) AS score";
// Where a hit shows a snippet of its text; the snippet itself is cut only for the hits that
// make the page, since cutting one means reading the whole text again.
constexpr const char* kSnippet = "NULL";
constexpr const char* kSpace =
    "p.id AS project, p.name AS project_title, p.logo AS project_logo, p.color AS project_color";

// The columns of a hit, named alike in every kind so that the kinds form one union.
struct HitColumns {
  const char* type;
  const char* id;
  const char* logo;
  const char* color;
  const char* title;
  const char* emoji;
  const char* created_at;
  const char* description;
  const char* message_id;
  const char* message_type;
  const char* snippet_in;  // 'description', 'both' (title too) or NULL
};

std::string hit_select(const HitColumns& c) {
  return std::string("SELECT ") + c.type + " AS type, " + c.id + " AS id, " + c.logo +
         " AS logo, " + c.color + " AS color, " + c.title + " AS title, " + c.emoji +
         " AS emoji, " + c.created_at + " AS created_at, " + c.description + " AS description, " +
         kSpace + ", " + c.message_id + " AS message_id, " + c.message_type +
         " AS message_type, NULL AS link, " + c.snippet_in +
         " AS snippet_in, search_text.rowid AS entry, " + kScore + kHitOf;
}

std::string task_select() {
  return hit_select({"'Task'", "t.id", "t.logo", "t.color", "t.name", "NULL", "t.created_at",
                     kSnippet, "NULL", "NULL", "'description'"}) +
         "'task' JOIN tasks t ON t.id = e.record_id JOIN projects p ON p.id = t.project_id "
         "WHERE search_text MATCH ? AND p.team_id = ? AND p.id IN (" +
         kMySpace + ")" + filters("t.created_at");
}

std::string doc_select() {
  return hit_select({"'Workspace'", "w.id", "NULL", "NULL", "w.title", "w.emoji", "w.created_at",
                     kSnippet, "NULL", "NULL", "'description'"}) +
         "'doc' JOIN walls w ON w.id = e.record_id LEFT JOIN projects p ON p.id = w.project_id "
         "WHERE search_text MATCH ? AND w.team_id = ? AND (w.project_id IN (" +
         kMySpace + ") OR (w.project_id IS NULL AND w.author_id = ?))" + filters("w.created_at");
}

std::string file_select() {
  return hit_select({"'File'", "f.id", "NULL", "NULL", "f.name", "NULL", "f.created_at", "NULL",
                     "NULL", "NULL", "NULL"}) +
         "'file' JOIN files f ON f.id = e.record_id LEFT JOIN projects p ON p.id = "
         "COALESCE(f.project_id, (SELECT project_id FROM tasks WHERE id = f.task_id)) "
         "WHERE search_text MATCH ? AND f.team_id = ? AND (f.project_id IN (" +
         kMySpace +
         ") OR f.task_id IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = "
         "t.project_id AND m.user_id = ?) OR f.privat_id IN (SELECT privat_id FROM "
         "privat_members WHERE user_id = ?) OR f.meetingroom_id IN (SELECT meetingroom_id FROM "
         "meetingroom_users WHERE user_id = ?) OR (f.project_id IS NULL AND f.task_id IS NULL "
         "AND f.privat_id IS NULL AND f.meetingroom_id IS NULL AND f.author_id = ?))" +
         filters("f.created_at");
}

// A message hit names the chat to open and where the message was written.
std::string message_select() {
  return hit_select({"'Message'", "m.id", "NULL", "NULL", kSnippet, "NULL", "m.created_at",
                     kSnippet, "COALESCE(m.project_id, m.task_id, m.privat_id, m.meetingroom_id)",
                     "CASE WHEN m.project_id IS NOT NULL THEN 'space' WHEN m.task_id IS NOT NULL "
                     "THEN 'task_comment' WHEN m.privat_id IS NOT NULL THEN 'chat' ELSE "
                     "'meeting' END",
                     "'both'"}) +
         "'message' JOIN messages m ON m.id = e.record_id LEFT JOIN projects p ON p.id = "
         "COALESCE(m.project_id, (SELECT project_id FROM tasks WHERE id = m.task_id), (SELECT "
         "project_id FROM meetingrooms WHERE id = m.meetingroom_id)) WHERE search_text MATCH ? "
         "AND m.team_id = ? AND (m.project_id IN (" +
         kMySpace +
         ") OR m.task_id IN (SELECT t.id FROM tasks t JOIN project_members pm ON pm.project_id = "
         "t.project_id AND pm.user_id = ?) OR m.privat_id IN (SELECT privat_id FROM "
         "privat_members WHERE user_id = ?) OR m.meetingroom_id IN (SELECT r.id FROM "
         "meetingrooms r WHERE EXISTS (SELECT 1 FROM meetingroom_users u WHERE u.meetingroom_id "
         "= r.id AND u.user_id = ?) OR r.project_id IN (" +
         kMySpace + ")))" + filters("m.created_at");
}

}  // namespace

const std::string& search_index_migration_sql() {
  static const std::string sql = [] {
    // The index keeps its own copy of the words so that snippets can be cut from it; entries
    // map its rows to records by an explicit key, which VACUUM never renumbers.
    std::string out = R"sql(
CREATE TABLE search_entries (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  record_id TEXT NOT NULL,
  UNIQUE (kind, record_id)
);
CREATE VIRTUAL TABLE search_text USING fts5(title, body,
  tokenize = 'unicode61 remove_diacritics 2', prefix = '2 3');
)sql";
    for (const Source& s : kSources) out += triggers(s);
    return out;
  }();
  return sql;
}

std::string search_sql(const std::vector<SearchKind>& kinds) {
  std::string branches;
  for (SearchKind kind : kinds) {
    if (!branches.empty()) branches += " UNION ALL ";
    branches += search_select_sql(kind);
  }
  return "SELECT type, id, logo, color, CASE WHEN snippet_in = 'both' THEN cut ELSE title END AS "
         "title, emoji, created_at, CASE WHEN snippet_in IS NULL THEN description ELSE cut END AS "
         "description, project, project_title, project_logo, project_color, message_id, "
         "message_type, link FROM (SELECT h.*, CASE WHEN h.snippet_in IS NOT NULL THEN (SELECT "
         "snippet(search_text, 1, '', '', '...', 24) FROM search_text WHERE search_text MATCH ? "
         "AND search_text.rowid = h.entry) END AS cut FROM (" +
         branches +
         " ORDER BY score, created_at DESC LIMIT ?) AS h) ORDER BY score, created_at DESC";
}

const std::string& search_select_sql(SearchKind kind) {
  static const std::string task = task_select(), doc = doc_select(), file = file_select(),
                           message = message_select();
  switch (kind) {
    case SearchKind::Task:
      return task;
    case SearchKind::Document:
      return doc;
    case SearchKind::File:
      return file;
    case SearchKind::Message:
      return message;
  }
  return task;
}

int search_caller_parameter_count(SearchKind kind) {
  switch (kind) {
    case SearchKind::Task:
      return 1;
    case SearchKind::Document:
      return 2;
    case SearchKind::File:
      return 5;
    case SearchKind::Message:
      return 5;
  }
  return 0;
}

}  // namespace brisklane::store
