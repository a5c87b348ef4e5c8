// Search over the in-process service: each kind found by its words, nothing found outside
// what the caller may open, edits and deletes seen at once, hostile text harmless, filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/client_documents.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

// A block document of one paragraph per text, as the editor and the chat input write it.
std::string blocks(const std::vector<std::string>& paragraphs) {
  // Paragraph ids run b1, b2 and so on within each call. The result is the JSON text stored as a
  // task description, a document body or a message body, and search must pull the plain words out
  // of it.
  json out = json::array();
  int n = 0;
  for (const auto& text : paragraphs)
    out.push_back({{"id", "b" + std::to_string(++n)},
                   {"type", "paragraph"},
                   {"props", json::object()},
                   {"content", {{{"type", "text"}, {"text", text}, {"styles", json::object()}}}},
                   {"children", json::array()}});
  return out.dump();
}

// Ada and Bob share the space "Launch"; Carl is in their team but not in the space and talks
// with Ada in a private chat; Eve has a team of her own.
class SearchTeam : public InProcessService {
 public:
  // Ada authors the team, with Bob and Carl as members, and the space Launch, with Bob only. The
  // private chat is written straight into the tables with Ada and Carl as members, so Bob is in no
  // private chat and Eve shares nothing with the others.
  SearchTeam() {
    ada = user("Ada");
    bob = user("Bob");
    carl = user("Carl");
    eve = user("Eve");
    team = InProcessService::team("Acme", ada, {bob, carl});
    space = InProcessService::space(team, "Launch", ada, {bob});
    eves_team = InProcessService::team("Elsewhere", eve);
    eves_space = InProcessService::space(eves_team, "Mine", eve);
    privat = store::new_id();
    sql("INSERT INTO privats (id, team_id, created_at) VALUES (?, ?, ?)",
        {privat, team, store::iso_now()});
    for (const auto& member : {ada, carl})
      sql("INSERT INTO privat_members (privat_id, user_id) VALUES (?, ?)", {privat, member});
  }

  // Runs the client's GetSearch operation as the given user and returns its hits. Any text already
  // in vars is overwritten; the other keys carry the filter, space and date bounds.
  json search(const std::string& who, const std::string& text, json vars = json::object()) {
    vars["text"] = text;
    return list(who, client_operation("GetSearch"), vars);
  }
  // Same call, but returns the error message for requests that must be refused. An empty user
  // stands for a visitor who is not signed in.
  std::string search_error(const std::string& who, const std::string& text,
                           json vars = json::object()) {
    vars["text"] = text;
    return error(who, client_operation("GetSearch"), vars);
  }

  std::string new_space(const std::string& name, const std::string& author) {
    return InProcessService::space(team, name, author);
  }

  // Writes the task row directly, with Ada as author and created and updated set to the same
  // instant. Because search finds these tasks, the index must follow rows inserted into the table
  // itself.
  std::string task(const std::string& in_space, const std::string& name,
                   const std::string& description = "") {
    std::string id = store::new_id();
    std::string now = store::iso_now();
    sql("INSERT INTO tasks (id, project_id, author_id, name, description, created_at, "
        "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {id, in_space, ada, name, description, now, now});
    return id;
  }
  // A document whose editor room has settled on `text`, as the room writes it.
  std::string doc(const std::string& who, const std::string& in_space, const std::string& title,
                  const std::string& text) {
    // Creates the document through the service, then stores its text the way the editor room does,
    // by updating the walls row.
    std::string id = list(who, client_operation("SetWorkspace"),
                          {{"project", in_space}, {"title", title}})["id"];
    settle(id, text);
    return id;
  }
  // Also bumps updated_at, like the room's own write; the edit test uses this to replace a
  // document's text.
  void settle(const std::string& doc, const std::string& text) {
    sql("UPDATE walls SET description = ?, updated_at = ? WHERE id = ?",
        {text, store::iso_now(), doc});
  }
  std::string file(const std::string& in_team, const std::string& in_space,
                   const std::string& name) {
    std::string id = store::new_id();
    sql("INSERT INTO files (id, team_id, project_id, author_id, name, created_at) VALUES (?, ?, "
        "?, ?, ?, ?)",
        {id, in_team, in_space, ada, name, store::iso_now()});
    return id;
  }
  // chat_var names the chat variable, "project" for a space's chat or "privat" for the private
  // one, and chat is its id.
  std::string message(const std::string& who, const char* chat_var, const std::string& chat,
                      const std::string& text) {
    return list(who, client_operation("SetMessage"),
                {{"body", blocks({text})}, {"type", "text"}, {chat_var, chat}})["id"];
  }

  std::string ada, bob, carl, eve, team, space, eves_team, eves_space, privat;
};

std::vector<std::string> hit_ids(const json& hits) {
  return ids(hits);
}

bool has_hit(const json& hits, const std::string& id) {
  auto found = hit_ids(hits);
  return std::find(found.begin(), found.end(), id) != found.end();
}

// Ada searches each word and must get exactly one hit of the right kind. INTERVIEW pipe shows that
// matching ignores case and that part of a word finds the longer word. messageType tells a space's
// chat from a private chat.
TEST(Search, FindsAWordInEveryKindAndSaysWhereItIs) {
  SearchTeam s;
  std::string task = s.task(s.space, "Quarterly roadmap", blocks({"Budget review with finance"}));
  std::string doc = s.doc(s.ada, s.space, "Hiring plan", blocks({"Interview", "pipeline notes"}));
  std::string file = s.file(s.team, s.space, "invoice-march.pdf");
  std::string said = s.message(s.bob, "project", s.space, "The launch party is on Friday");
  std::string whispered = s.message(s.carl, "privat", s.privat, "Secret birthday cake");

  struct Case {
    const char* typed;
    std::string id;
    const char* type;
    const char* title;  // nullptr: not checked
    const char* message_type;
  };
  const Case cases[] = {
      {"roadmap", task, "Task", "Quarterly roadmap", nullptr},
      {"finance", task, "Task", "Quarterly roadmap", nullptr},
      {"pipeline", doc, "Workspace", "Hiring plan", nullptr},
      {"INTERVIEW pipe", doc, "Workspace", "Hiring plan", nullptr},
      {"invoice", file, "File", "invoice-march.pdf", nullptr},
      {"march", file, "File", "invoice-march.pdf", nullptr},
      {"party", said, "Message", nullptr, "space"},
      {"birthday", whispered, "Message", nullptr, "chat"},
  };
  for (const auto& c : cases) {
    json hits = s.search(s.ada, c.typed);
    ASSERT_EQ(hits.size(), 1u) << c.typed << ": " << hits.dump();
    const json& hit = hits[0];
    EXPECT_EQ(hit["id"], c.id) << c.typed;
    EXPECT_EQ(hit["type"], c.type) << c.typed;
    if (c.title) {
      EXPECT_EQ(hit["title"], c.title) << c.typed;
    }
    if (c.message_type) {
      EXPECT_EQ(hit["messageType"], c.message_type) << c.typed;
    }
    EXPECT_FALSE(hit["createdAt"].is_null()) << c.typed;
  }

  json task_hit = s.search(s.ada, "finance")[0];
  // The hit's description is the plain text pulled from the stored blocks, and the project fields
  // name the space holding the task.
  EXPECT_EQ(task_hit["description"], "Budget review with finance");
  EXPECT_EQ(task_hit["project"], s.space);
  EXPECT_EQ(task_hit["projectTitle"], "Launch");
  // Paragraphs of a document read as separate words, not glued together.
  EXPECT_EQ(s.search(s.ada, "pipeline")[0]["description"], "Interview pipeline notes");
  json said_hit = s.search(s.ada, "party")[0];
  // For a message hit, messageId holds the id of the chat, the space here and the private chat
  // below, while title holds the message text.
  EXPECT_EQ(said_hit["messageId"], s.space);
  EXPECT_EQ(said_hit["title"], "The launch party is on Friday");
  EXPECT_EQ(s.search(s.ada, "birthday")[0]["messageId"], s.privat);
}

TEST(Search, TitlesRankAboveMentionsInTheText) {
  SearchTeam s;
  std::string mentioned = s.task(s.space, "Weekly sync", blocks({"Talk about the migration"}));
  std::string titled = s.task(s.space, "Migration checklist");
  // The titled task comes first although it was written later, so a match in the title ranks above
  // one in the description.
  EXPECT_EQ(hit_ids(s.search(s.ada, "migration")), (std::vector<std::string>{titled, mentioned}));
}

TEST(Search, NothingComesFromASpaceOrChatTheCallerIsNotIn) {
  SearchTeam s;
  std::string team_task = s.task(s.space, "Zebra crossing");
  std::string team_doc = s.doc(s.ada, s.space, "Zebra notes", blocks({"zebra"}));
  std::string team_file = s.file(s.team, s.space, "zebra.png");
  std::string team_message = s.message(s.ada, "project", s.space, "zebra sighting");
  std::string whisper = s.message(s.ada, "privat", s.privat, "zebra between us");
  std::string eves_task = s.task(s.eves_space, "Zebra of Eve");
  std::string eves_file = s.file(s.eves_team, s.eves_space, "zebra-eve.png");
  s.message(s.eve, "project", s.eves_space, "zebra in Elsewhere");

  // Many hidden matches must not crowd the visible ones out of the page.
  std::string hidden_space = s.new_space("Board room", s.carl);
  for (int i = 0; i < 70; ++i) s.task(hidden_space, "Zebra plan " + std::to_string(i));

  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // Ada gets exactly her five records despite seventy later matches she may not open, so access
  // must be checked before the page is cut. The whisper is hers because she is in the private
  // chat.
  EXPECT_EQ(sorted(hit_ids(s.search(s.ada, "zebra"))),
            sorted({team_task, team_doc, team_file, team_message, whisper}));
  EXPECT_EQ(sorted(hit_ids(s.search(s.bob, "zebra"))),
            sorted({team_task, team_doc, team_file, team_message}));
  // Carl is in the team and in the private chat, not in the space.
  EXPECT_EQ(hit_ids(s.search(s.carl, "zebra", {{"filter", "Messages"}})),
            std::vector<std::string>{whisper});
  json carls = s.search(s.carl, "zebra");
  // Carl's seventy visible tasks plus the whisper exceed one page, and a page holds exactly fifty
  // hits.
  EXPECT_EQ(carls.size(), 50u);
  for (const auto& id : {team_task, team_doc, team_file, team_message})
    EXPECT_FALSE(has_hit(carls, id));

  json eves = s.search(s.eve, "zebra");
  // Eve gets three hits, her own task, file and message. No name from Acme or its space appears
  // anywhere in them.
  EXPECT_EQ(eves.size(), 3u) << eves.dump();
  EXPECT_TRUE(has_hit(eves, eves_task));
  EXPECT_TRUE(has_hit(eves, eves_file));
  EXPECT_EQ(eves.dump().find("Acme"), std::string::npos);
  EXPECT_EQ(eves.dump().find("Launch"), std::string::npos);
}

TEST(TwoTeams, SearchNeverReachesAcrossTheTeamBoundary) {
  SearchTeam s;
  s.task(s.space, "Acquisition target");
  s.doc(s.ada, s.space, "Acquisition memo", blocks({"confidential acquisition"}));
  s.message(s.ada, "privat", s.privat, "acquisition price");
  // No filter, not even Ada's own space id or a date range wide enough for everything, may widen
  // what Eve can see.
  const json variable_sets[] = {
      json::object(),
      {{"space", s.space}},
      {{"filter", "Task"}, {"space", s.space}},
      {{"filter", "Docs"}},
      {{"filter", "Messages"}},
      {{"startdate", "2000-01-01T00:00:00.000Z"}, {"enddate", "2999-01-01T00:00:00.000Z"}},
  };
  for (const auto& vars : variable_sets) {
    json r = s.search(s.eve, "acquisition", vars);
    EXPECT_TRUE(r.empty()) << vars.dump() << ": " << r.dump();
  }
  // A visitor is told to sign in.
  EXPECT_FALSE(s.search_error("", "acquisition").empty());
}

TEST(Search, EditsAndDeletesAreSeenAtOnce) {
  SearchTeam s;
  std::string doc = s.doc(s.ada, s.space, "Draft", blocks({"alpha version"}));
  // The title changes through the service and the text through the room's write. Each must replace
  // its old words at once.
  s.data(s.ada, client_operation("UpdateWall"), {{"wall", doc}, {"title", "Final"}});
  s.settle(doc, blocks({"omega release"}));
  EXPECT_TRUE(s.search(s.ada, "alpha").empty());
  EXPECT_TRUE(s.search(s.ada, "draft").empty());
  EXPECT_TRUE(has_hit(s.search(s.ada, "omega"), doc));
  EXPECT_TRUE(has_hit(s.search(s.ada, "final"), doc));

  std::string message = s.message(s.ada, "project", s.space, "lunch at noon");
  s.data(s.ada, client_operation("EdiMessage"), {{"id", message}, {"body", blocks({"dinner"})}});
  EXPECT_TRUE(s.search(s.ada, "lunch").empty());
  EXPECT_TRUE(has_hit(s.search(s.ada, "dinner"), message));
  s.data(s.ada, client_operation("DelMessage"), {{"id", message}});
  EXPECT_TRUE(s.search(s.ada, "dinner").empty());

  std::string task = s.task(s.space, "Repaint fence");
  s.data(s.ada, client_operation("EdiTask"), {{"id", task}, {"name", "Repaint gate"}});
  EXPECT_TRUE(s.search(s.ada, "fence").empty());
  EXPECT_TRUE(has_hit(s.search(s.ada, "gate"), task));
  // A task removed by SQL alone also leaves search, so the index follows the table row.
  s.sql("DELETE FROM tasks WHERE id = ?", {task});
  EXPECT_TRUE(s.search(s.ada, "gate").empty());

  s.data(s.ada, client_operation("DelWorkspace"), {{"wall", doc}});
  EXPECT_TRUE(s.search(s.ada, "omega").empty());

  // Deleting a space takes everything in it out of the index.
  std::string kept = s.task(s.space, "Orchard harvest");
  s.file(s.team, s.space, "orchard.jpg");
  // The whole space is deleted by SQL. The last check reads search_entries directly, to show that
  // its task's entry is gone and not just hidden by the access filter.
  s.sql("DELETE FROM projects WHERE id = ?", {s.space});
  EXPECT_TRUE(s.search(s.ada, "orchard").empty());
  EXPECT_EQ(s.db().query("SELECT 1 FROM search_entries WHERE record_id = ?", {kept}).size(), 0u);
}

TEST(Search, SnippetsAndWordsAroundMultiByteText) {
  SearchTeam s;
  // Forty filler words on each side put the match far from both ends, so the snippet must be cut
  // on both sides.
  std::string filler;
  for (int i = 0; i < 40; ++i) filler += "lorem" + std::to_string(i) + " ";
  std::string doc = s.doc(s.ada, s.space, "Café Überprüfung",
                          blocks({filler + "日本語 テキスト 🎉 naïve résumé " + filler}));
  struct Case {
    const char* typed;
    const char* in_snippet;
  };
  const Case cases[] = {
      {"日本語", "日本語"},     {"テキスト", "🎉"},    {"cafe", nullptr},
      {"uberprufung", nullptr}, {"resume", "résumé"}, {"NAÏVE", "naïve"},
  };
  for (const auto& c : cases) {
    json hits = s.search(s.ada, c.typed);
    ASSERT_EQ(hits.size(), 1u) << c.typed;
    EXPECT_EQ(hits[0]["id"], doc);
    std::string snippet = hits[0]["description"];
    // Snippets stay under four hundred bytes although the document text is far longer.
    EXPECT_LT(snippet.size(), 400u);
    // Never half a character: the text is valid UTF-8.
    EXPECT_NO_THROW((void)json(snippet).dump()) << c.typed;
    if (!c.in_snippet) continue;  // found by the title alone
    // Cut on whole words around the match, with ellipses on both sides.
    EXPECT_EQ(snippet.rfind("...", 0), 0u) << snippet;
    EXPECT_EQ(snippet.substr(snippet.size() - 3), "...") << snippet;
    EXPECT_NE(snippet.find(c.in_snippet), std::string::npos) << snippet;
  }
  // An emoji alone is no word, and finds nothing rather than everything.
  EXPECT_TRUE(s.search(s.ada, "🎉").empty());
}

// Each text is one that match syntax could read as an operator, quote, wildcard or SQL; each must
// be searched as plain words.
TEST(Search, HostileTextIsOnlyText) {
  SearchTeam s;
  s.task(s.space, "Roadmap", blocks({"plain words"}));
  const char* texts[] = {
      "\"",
      "AND (",
      "*",
      "(",
      ")",
      "NEAR(roadmap words)",
      "roadmap OR nothing",
      "-roadmap",
      "title:roadmap",
      "roadmap NOT plain",
      "{title body}: roadmap",
      "^roadmap",
      "'; DROP TABLE tasks; --",
      "\"roadmap",
      "roadmap\"*",
      "\x01\x02",
      "%",
      "_",
  };
  for (const char* typed : texts) {
    // run returns the whole response, so a syntax error in the match expression would show up
    // under errors.
    json r = s.run(s.ada, client_operation("GetSearch"), {{"text", typed}});
    EXPECT_FALSE(r.contains("errors")) << typed << ": " << r.dump();
    // Either nothing, or the task found by its literal words, never by an operator's meaning.
    std::size_t found = r["data"]["getSearch"].size();
    // Only texts that contain roadmap may find the task, and then only once; all others must find
    // nothing.
    bool names_it = std::string(typed).find("roadmap") != std::string::npos;
    EXPECT_LE(found, names_it ? 1u : 0u) << typed;
  }
  // "OR" is a word here: the task has no word starting with "nothing".
  EXPECT_TRUE(s.search(s.ada, "roadmap OR nothing").empty());
  // Punctuation stuck to a word does not hide it: (roadmap, and roadmap followed by a quote, each
  // find the task.
  EXPECT_EQ(s.search(s.ada, "(roadmap").size(), 1u);
  EXPECT_EQ(s.search(s.ada, "roadmap\"").size(), 1u);
  // The task table still holds its one row after the DROP TABLE text was searched.
  EXPECT_EQ(s.db().query("SELECT 1 FROM tasks").size(), 1u);
  EXPECT_EQ(s.search_error(s.ada, std::string(600, 'a')), "The search text is too long");
}

TEST(Search, FiltersNarrowByKindSpaceAndDate) {
  SearchTeam s;
  std::string other_space = s.new_space("Ops", s.ada);
  std::string task = s.task(s.space, "Kiwi task");
  std::string doc = s.doc(s.ada, s.space, "Kiwi doc", blocks({"kiwi"}));
  std::string file = s.file(s.team, s.space, "kiwi.txt");
  std::string message = s.message(s.ada, "project", s.space, "kiwi chat");
  std::string whisper = s.message(s.ada, "privat", s.privat, "kiwi whisper");
  std::string elsewhere = s.task(other_space, "Kiwi elsewhere");
  // The task and the document get fixed creation times within the month the range cases use, the
  // task before the from bound and the document after it. The cases expect every other record to
  // fall after that month.
  s.sql("UPDATE tasks SET created_at = '2026-03-10T09:00:00.000Z' WHERE id = ?", {task});
  s.sql("UPDATE walls SET created_at = '2026-03-20T09:00:00.000Z' WHERE id = ?", {doc});

  // Hits are sorted by id, so only membership is compared, not ranking.
  auto sorted_hits = [&](const json& vars) {
    std::vector<std::string> v = hit_ids(s.search(s.ada, "kiwi", vars));
    std::sort(v.begin(), v.end());
    return v;
  };
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  struct Case {
    const char* what;
    json vars;
    std::vector<std::string> expected;
  };
  // A space without a kind returns that space's records and never the private whisper. A null
  // enddate means no upper bound, and an inverted range returns nothing rather than an error.
  const Case cases[] = {
      {"all", {{"filter", "All"}}, {task, doc, file, message, whisper, elsewhere}},
      {"tasks", {{"filter", "Task"}}, {task, elsewhere}},
      {"docs", {{"filter", "Docs"}}, {doc}},
      {"files", {{"filter", "File"}}, {file}},
      {"messages", {{"filter", "Messages"}}, {message, whisper}},
      {"space", {{"space", s.space}}, {task, doc, file, message}},
      {"other space", {{"filter", "Task"}, {"space", other_space}}, {elsewhere}},
      {"from",
       {{"filter", "All"},
        {"startdate", "2026-03-15T00:00:00.000Z"},
        {"enddate", nullptr},
        {"space", s.space}},
       {doc, file, message}},
      {"range",
       {{"startdate", "2026-03-01T00:00:00.000Z"}, {"enddate", "2026-03-31T23:59:59.999Z"}},
       {task, doc}},
      {"until", {{"enddate", "2026-03-15T23:59:59.999Z"}}, {task}},
      {"inverted range",
       {{"startdate", "2026-04-01T00:00:00.000Z"}, {"enddate", "2026-03-01T00:00:00.000Z"}},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted_hits(c.vars), sorted(c.expected)) << c.what;

  // An unknown kind, or a date that is not a date string (a number included), is refused with a
  // message naming the field.
  EXPECT_EQ(s.search_error(s.ada, "kiwi", {{"filter", "Bananas"}}),
            "The search filter must be All, Task, Docs, File or Messages");
  EXPECT_EQ(s.search_error(s.ada, "kiwi", {{"startdate", "yesterday"}}),
            "The start date must be a date");
  EXPECT_EQ(s.search_error(s.ada, "kiwi", {{"enddate", 5}}), "The end date must be a date");
}

}  // namespace
}  // namespace brisklane::testing

namespace brisklane::testing {
namespace {

TEST(SearchIndex, RecordsStoredBeforeTheIndexExistedAreFound) {
  // A new id in the folder name keeps each run's database apart.
  auto folder = std::filesystem::temp_directory_path() / ("search-backfill-" + store::new_id());
  std::filesystem::create_directories(folder);
  std::string path = (folder / "data.db").string();
  std::vector<store::Migration> earlier;
  // The migrations up to the one that adds the index: the database as it stood before it.
  for (const auto& m : store::migrations()) {
    // Stops at the first migration that mentions search_text, leaving it and all later ones out,
    // so the database starts without the index.
    if (m.sql.find("search_text") != std::string::npos) break;
    earlier.push_back(m);
  }
  {
    auto db = store::open_sqlite(path, earlier);
    db->execute(
        "INSERT INTO teams (id, name, created_at, updated_at) VALUES ('t1', 'T', 'x', 'x')");
    db->execute(
        "INSERT INTO projects (id, team_id, name, created_at, updated_at) VALUES ('p1', 't1', "
        "'P', 'x', 'x')");
    // The description is a block document, and the index is expected to hold only its text,
    // legacy.
    db->execute(
        "INSERT INTO tasks (id, project_id, name, description, created_at, updated_at) VALUES "
        "('k1', 'p1', 'Old task', '[{\"content\":[{\"type\":\"text\",\"text\":\"legacy\"}]}]', "
        "'x', 'x')");
    // Lines the service writes itself stay out of the index.
    db->execute(
        "INSERT INTO messages (id, team_id, project_id, body, type, created_at) VALUES ('m1', "
        "'t1', 'p1', 'joined', 'activity', 'x')");
  }
  // Opening with the default migrations has to create the index and fill it from the rows already
  // stored.
  auto db = store::open_sqlite(path);
  auto rows = db->query(
      "SELECT e.kind, e.record_id, s.body FROM search_text s JOIN search_entries e ON e.id = "
      "s.rowid WHERE search_text MATCH 'legacy OR joined'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(store::text(rows[0], "record_id"), "k1");
  EXPECT_EQ(store::text(rows[0], "body"), "legacy");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brisklane::testing
