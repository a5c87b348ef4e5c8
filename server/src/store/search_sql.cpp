#include "store/search_sql.hpp"

#include "store/database.hpp"

#include <vector>

namespace brisklane::store {

namespace {

// The words a record is found by: block documents (rich text) are read as the text of their
// inline items, an item that opens a block's content starting a new word; anything that is not
// a block document is taken as it is, so a malformed body is still found and never fails the
// write that stores it.
std::string sqlite_plain_text(const std::string& column) {
  return "(CASE WHEN json_valid(" + column + ") AND json_type(" + column +
         ") = 'array' THEN (SELECT trim(group_concat(CASE WHEN path LIKE '%[0]' THEN ' ' ELSE "
         "'' END || value, '')) FROM json_tree(" +
         column + ") WHERE key = 'text' AND type = 'text') ELSE " + column + " END)";
}

// The same reading in PostgreSQL, by the function its index migration defines.
std::string postgres_plain_text(const std::string& column) {
  return "search_plain_text(" + column + ")";
}

// What differs between the two back-ends' search statements.
struct SearchDialect {
  std::string (*plain_text)(const std::string& column);
  const char* always;  // a condition that holds
  // From the index: the FTS5 match expression is this text's first parameter.
  const char* hit_from;
  const char* match;  // the condition on the index in the WHERE clause
  const char* score;
  // A cut of the hit's text around the match; parameters: the match expression.
  const char* snippet;
};

// Title matches count more than matches in the text.
const SearchDialect kSqlite = {
    sqlite_plain_text,
    "1",
    " FROM search_text JOIN search_entries e ON e.id = search_text.rowid AND e.kind = ",
    "search_text MATCH ?",
    "bm25(search_text, 4.0, 1.0) AS score",
    "(SELECT snippet(search_text, 1, '', '', '...', 24) FROM search_text WHERE search_text "
    "MATCH ? AND search_text.rowid = h.entry)",
};

// Ranks run the other way (higher is better); weights are D, C, B (text), A (title).
const SearchDialect kPostgres = {
    postgres_plain_text,
    "TRUE",
    " FROM search_query(?) AS q JOIN search_text ON search_text.words @@ q JOIN search_entries "
    "e ON e.id = search_text.rowid AND e.kind = ",
    "TRUE",
    "-ts_rank('{0.1, 0.1, 0.25, 1.0}', search_text.words, q) AS score",
    "(SELECT '...' || ts_headline('simple', search_text.body, search_query(?), 'StartSel=\"\", "
    "StopSel=\"\", MaxWords=24, MinWords=12, ShortWord=1, MaxFragments=1') || '...' FROM "
    "search_text WHERE search_text.rowid = h.entry)",
};

const SearchDialect& dialect_of(bool postgres) {
  return postgres ? kPostgres : kSqlite;
}

struct Source {
  const char* kind;   // search_entries.kind
  const char* table;  // the searched table
  std::string (*title)(const std::string& row);
  // The searched text, read from a column by the dialect's plain_text.
  const char* body_column;  // nullptr: none
  const char* watched;      // the columns whose edits change what the record is found by
  const char* indexed;      // which rows are searchable: a condition on "{row}", or nullptr
};

std::string body_of(const SearchDialect& d, const Source& s, const std::string& row) {
  return s.body_column ? d.plain_text(row + "." + s.body_column) : "NULL";
}

std::string indexed_of(const SearchDialect& d, const Source& s, const std::string& row) {
  if (!s.indexed) return d.always;
  return row + "." + s.indexed;
}

std::string entry_of(const Source& s, const std::string& row) {
  return std::string("(SELECT id FROM search_entries WHERE kind = '") + s.kind +
         "' AND record_id = " + row + ".id)";
}

std::string triggers(const SearchDialect& d, const Source& s) {
  const std::string t = s.table;
  const std::string k = s.kind;
  std::string add_new = "  INSERT INTO search_entries (kind, record_id) SELECT '" + k +
                        "', new.id WHERE " + indexed_of(d, s, "new") +
                        ";\n  INSERT INTO search_text (rowid, title, body) SELECT " +
                        entry_of(s, "new") + ", " + s.title("new") + ", " + body_of(d, s, "new") +
                        " WHERE " + indexed_of(d, s, "new") + ";\n";
  std::string remove_old = "  DELETE FROM search_text WHERE rowid = " + entry_of(s, "old") +
                           ";\n  DELETE FROM search_entries WHERE kind = '" + k +
                           "' AND record_id = old.id;\n";
  return "CREATE TRIGGER " + t + "_search_insert AFTER INSERT ON " + t + " BEGIN\n" + add_new +
         "END;\nCREATE TRIGGER " + t + "_search_update AFTER UPDATE OF " + s.watched + " ON " + t +
         " BEGIN\n" + remove_old + add_new + "END;\nCREATE TRIGGER " + t +
         "_search_delete AFTER DELETE ON " + t + " BEGIN\n" + remove_old + "END;\n" +
         // Records stored before the index existed.
         "INSERT INTO search_entries (kind, record_id) SELECT '" + k + "', id FROM " + t +
         " AS x WHERE " + indexed_of(d, s, "x") +
         ";\nINSERT INTO search_text (rowid, title, body) SELECT e.id, " + s.title("x") + ", " +
         body_of(d, s, "x") + " FROM search_entries e JOIN " + t +
         " x ON x.id = e.record_id WHERE e.kind = '" + k + "';\n";
}

const Source kSources[] = {
    {"task", "tasks", [](const std::string& r) { return r + ".name"; }, "description",
     "name, description", nullptr},
    {"doc", "walls", [](const std::string& r) { return r + ".title"; }, "description",
     "title, description", nullptr},
    {"file", "files", [](const std::string& r) { return r + ".name"; }, nullptr, "name", nullptr},
    // Lines the service writes itself (someone joined, a call ended) are not what people search.
    {"message", "messages", [](const std::string&) { return std::string("NULL"); }, "body",
     "body, type", "type IN ('text', 'file')"},
};

// The spaces of the caller's team they are a member of: (team, caller).
constexpr const char* kMySpace = "SELECT project_id FROM project_members WHERE user_id = ?";

// The filters every kind shares: space, start date, end date.
std::string filters(const std::string& created) {
  return " AND (? IS NULL OR p.id = ?) AND (? IS NULL OR " + created + " >= ?) AND (? IS NULL OR " +
         created + " <= ?)";
}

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

std::string hit_select(const SearchDialect& d, const HitColumns& c) {
  return std::string("SELECT ") + c.type + " AS type, " + c.id + " AS id, " + c.logo +
         " AS logo, " + c.color + " AS color, " + c.title + " AS title, " + c.emoji +
         " AS emoji, " + c.created_at + " AS created_at, " + c.description + " AS description, " +
         kSpace + ", " + c.message_id + " AS message_id, " + c.message_type +
         " AS message_type, NULL AS link, " + c.snippet_in +
         " AS snippet_in, search_text.rowid AS entry, " + d.score + d.hit_from;
}

std::string task_select(const SearchDialect& d) {
  return hit_select(d, {"'Task'", "t.id", "t.logo", "t.color", "t.name", "NULL", "t.created_at",
                        kSnippet, "NULL", "NULL", "'description'"}) +
         "'task' JOIN tasks t ON t.id = e.record_id JOIN projects p ON p.id = t.project_id "
         "WHERE " +
         d.match + " AND p.team_id = ? AND p.id IN (" + kMySpace + ")" + filters("t.created_at");
}

std::string doc_select(const SearchDialect& d) {
  return hit_select(d, {"'Workspace'", "w.id", "NULL", "NULL", "w.title", "w.emoji", "w.created_at",
                        kSnippet, "NULL", "NULL", "'description'"}) +
         "'doc' JOIN walls w ON w.id = e.record_id LEFT JOIN projects p ON p.id = w.project_id "
         "WHERE " +
         d.match + " AND w.team_id = ? AND (w.project_id IN (" + kMySpace +
         ") OR (w.project_id IS NULL AND w.author_id = ?))" + filters("w.created_at");
}

std::string file_select(const SearchDialect& d) {
  return hit_select(d, {"'File'", "f.id", "NULL", "NULL", "f.name", "NULL", "f.created_at", "NULL",
                        "NULL", "NULL", "NULL"}) +
         "'file' JOIN files f ON f.id = e.record_id LEFT JOIN projects p ON p.id = "
         "COALESCE(f.project_id, (SELECT project_id FROM tasks WHERE id = f.task_id)) "
         "WHERE " +
         d.match + " AND f.team_id = ? AND (f.project_id IN (" + kMySpace +
         ") OR f.task_id IN (SELECT t.id FROM tasks t JOIN project_members m ON m.project_id = "
         "t.project_id AND m.user_id = ?) OR f.privat_id IN (SELECT privat_id FROM "
         "privat_members WHERE user_id = ?) OR f.meetingroom_id IN (SELECT meetingroom_id FROM "
         "meetingroom_users WHERE user_id = ?) OR (f.project_id IS NULL AND f.task_id IS NULL "
         "AND f.privat_id IS NULL AND f.meetingroom_id IS NULL AND f.author_id = ?))" +
         filters("f.created_at");
}

// A message hit names the chat to open and where the message was written.
std::string message_select(const SearchDialect& d) {
  return hit_select(
             d, {"'Message'", "m.id", "NULL", "NULL", kSnippet, "NULL", "m.created_at", kSnippet,
                 "COALESCE(m.project_id, m.task_id, m.privat_id, m.meetingroom_id)",
                 "CASE WHEN m.project_id IS NOT NULL THEN 'space' WHEN m.task_id IS NOT NULL "
                 "THEN 'task_comment' WHEN m.privat_id IS NOT NULL THEN 'chat' ELSE "
                 "'meeting' END",
                 "'both'"}) +
         "'message' JOIN messages m ON m.id = e.record_id LEFT JOIN projects p ON p.id = "
         "COALESCE(m.project_id, (SELECT project_id FROM tasks WHERE id = m.task_id), (SELECT "
         "project_id FROM meetingrooms WHERE id = m.meetingroom_id)) WHERE " +
         d.match + " AND m.team_id = ? AND (m.project_id IN (" + kMySpace +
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
    for (const Source& s : kSources) out += triggers(kSqlite, s);
    return out;
  }();
  return sql;
}

const std::string& postgres_search_index_migration_sql() {
  static const std::string sql = [] {
    // Words are weighted by where they stand (A: title, B: text) so that title matches rank
    // first; the plain text of block documents is read as SQLite's json_tree reading does.
    std::string out = R"sql(
CREATE TABLE search_entries (
  id INTEGER PRIMARY KEY GENERATED BY DEFAULT AS IDENTITY,
  kind TEXT NOT NULL,
  record_id TEXT NOT NULL,
  UNIQUE (kind, record_id)
);
CREATE TABLE search_text (
  rowid INTEGER PRIMARY KEY REFERENCES search_entries(id) ON DELETE CASCADE,
  title TEXT,
  body TEXT,
  words tsvector GENERATED ALWAYS AS (
    setweight(to_tsvector('simple', COALESCE(title, '')), 'A') ||
    setweight(to_tsvector('simple', COALESCE(body, '')), 'B')) STORED
);
CREATE INDEX search_text_words ON search_text USING gin (words);
CREATE FUNCTION search_inline_text(node json, opens boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $inline$
DECLARE
  out text := '';
  item json;
  position integer := 0;
  field text;
  value json;
BEGIN
  IF json_typeof(node) = 'array' THEN
    FOR item IN SELECT a FROM json_array_elements(node) AS a LOOP
      out := out || search_inline_text(item, position = 0);
      position := position + 1;
    END LOOP;
  ELSIF json_typeof(node) = 'object' THEN
    FOR field IN SELECT json_object_keys(node) LOOP
      value := node -> field;
      IF field = 'text' AND json_typeof(value) = 'string' THEN
        out := out || CASE WHEN opens THEN ' ' ELSE '' END || (value #>> '{}');
      ELSE
        out := out || search_inline_text(value, false);
      END IF;
    END LOOP;
  END IF;
  RETURN out;
END
$inline$;
CREATE FUNCTION search_plain_text(content text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $plain$
DECLARE
  document json;
BEGIN
  IF content IS NULL THEN
    RETURN NULL;
  END IF;
  BEGIN
    document := content::json;
  EXCEPTION WHEN others THEN
    RETURN content;
  END;
  IF json_typeof(document) <> 'array' THEN
    RETURN content;
  END IF;
  RETURN NULLIF(trim(search_inline_text(document, false)), '');
END
$plain$;
-- The match expression ("word"* for each word, every word required) as a prefix query.
CREATE FUNCTION search_query(expression text) RETURNS tsquery
LANGUAGE sql IMMUTABLE AS $query$
  SELECT to_tsquery('simple', COALESCE(string_agg('''' || replace(replace(replace(m[1], '""',
    '"'), '\', '\\'), '''', '''''') || ''':*', ' & '), ''))
  FROM regexp_matches(expression, '"((?:[^"]|"")*)"\*', 'g') AS m
$query$;
)sql";
    for (const Source& s : kSources) out += triggers(kPostgres, s);
    return out;
  }();
  return sql;
}

std::string search_sql(const std::vector<SearchKind>& kinds, store::Dialect dialect) {
  const bool postgres = dialect == store::Dialect::Postgres;
  std::string branches;
  for (SearchKind kind : kinds) {
    if (!branches.empty()) branches += " UNION ALL ";
    branches += search_select_sql(kind, dialect);
  }
  return std::string(
             "SELECT type, id, logo, color, CASE WHEN snippet_in = 'both' THEN cut ELSE title "
             "END AS title, emoji, created_at, CASE WHEN snippet_in IS NULL THEN description "
             "ELSE cut END AS description, project, project_title, project_logo, project_color, "
             "message_id, message_type, link FROM (SELECT h.*, CASE WHEN h.snippet_in IS NOT "
             "NULL THEN ") +
         dialect_of(postgres).snippet + " END AS cut FROM (" + branches +
         " ORDER BY score, created_at DESC LIMIT ?) AS h)" + (postgres ? " AS hits" : "") +
         " ORDER BY score, created_at DESC";
}

const std::string& search_select_sql(SearchKind kind, store::Dialect dialect) {
  struct Selects {
    std::string task, doc, file, message;
  };
  static const Selects sqlite{task_select(kSqlite), doc_select(kSqlite), file_select(kSqlite),
                              message_select(kSqlite)};
  static const Selects postgres{task_select(kPostgres), doc_select(kPostgres),
                                file_select(kPostgres), message_select(kPostgres)};
  const auto& [task, doc, file, message] = dialect == store::Dialect::Postgres ? postgres : sqlite;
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
