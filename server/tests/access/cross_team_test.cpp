// Every operation of the schema, called by an outsider with team Alpha's identifiers, neither
// answers Alpha's records nor changes them. The operations are read from the schema, so a new
// one is covered as soon as it exists; the few that cannot apply are exempted below with why.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphql/engine.hpp"
#include "schema_operations.hpp"
#include "seeded_team.hpp"
#include "support/service_fixture.hpp"

namespace brisklane::testing {
namespace {

struct Exemption {
  const char* field;
  const char* reason;
  // Marks an exemption that holds only for Tom; Zed and Ada still probe the operation.
  bool teammates_only = false;  // the operation still refuses members of other teams
};

const Exemption kExemptions[] = {
    {"login", "sign-in: runs before there is a session; the space it names must invite the user"},
    {"setUserBasic", "registration: runs before there is a session, for a newcomer"},
    {"getUserBasic", "public by design: a user's name and picture on invitation pages"},
    {"getProjectBasic", "public by design: a space's name and logo on invitation pages"},
    {"getTeamData",
     "public by design: the team name and logo beside a shared record or a meeting "
     "room that guests open"},
    {"setInvited", "public by design: a guest without an account asks to join a meeting room"},
    {"logout", "takes no identifier: ends the caller's own session"},
    {"refreshToken", "takes no identifier: renews the caller's own session"},
    {"resendEmail", "takes no identifier: mails the address given"},
    {"forgotPassword", "takes no identifier: mails the address given"},
    {"updatePassword", "takes no identifier: acts on the address its mailed token proves"},
    {"setIdbrowser", "takes no identifier: stores the caller's own browser token"},
    {"removeAccount", "takes no identifier: deletes the caller's own account"},
    {"createApiToken", "takes no identifier: issues the caller's own API token"},
    {"revokeApiToken", "takes no identifier: revokes the caller's own API token"},
    {"getMeetingroom",
     "public by design: anyone holding a meeting room's address reaches its lobby, which gives "
     "back only the id they named; the room itself is the team's (see getInvited)"},
    {"setTeam", "takes no identifier: creates a team of the caller"},
    {"renewCalendarFeed", "takes no identifier: the caller's own calendar feed"},
    {"revokeCalendarFeed", "takes no identifier: the caller's own calendar feed"},
    {"selectCalendar",
     "names its calendar in a text argument, among the caller's own accounts only; another "
     "user's calendar answers as an unknown one (calendar sync tests)"},
    {"readNotifications", "takes no identifier: the caller's own notifications"},
    {"setAiConversation", "takes no identifier: creates a conversation of the caller"},
    {"disconnectGithubInstallation", "takes no identifier: installations of the caller's team"},
    {"joinProject",
     "by design for teammates: a shared space's invite link, which holds no secret, lets anyone "
     "of its team join it",
     true},
    {"getInvited",
     "by design for teammates: a meeting room belongs to its whole team, and any teammate may "
     "join it and admit its guests",
     true},
    {"ediInvited", "by design for teammates: any teammate admits a meeting room's guests", true},
    {"subInvited", "by design for teammates: any teammate hears a meeting room's guests", true},
    {"joinVideocall", "by design for teammates: any teammate may join a meeting room's call", true},
};

// Who calls: Zed of team Beta, Tom of team Alpha outside the space and the chat, or Ada herself
// (whose calls must reach her records, or the probes prove nothing).
enum class Caller { Stranger, Teammate, Owner };

// Each exemption skips Tom's run; one marked teammates_only still runs for Zed and Ada.
// joinProject is skipped for Tom, yet Zed's call must still be refused. Unlisted fields are never
// skipped.
bool exempt(const std::string& field, bool as_tom) {
  for (const auto& e : kExemptions)
    if (field == e.field) return as_tom || !e.teammates_only;
  return false;
}

// Which seeded record an identifier argument names.
const std::map<std::string, std::string, std::less<>> kRecordOfArgument = {
    {"project", "space"},     {"projects", "space"},
    {"newproject", "space"},  {"portfolio", "space"},
    {"space", "space"},       {"issuesProjectId", "space"},
    {"task", "task"},         {"taskId", "task"},
    {"parentTask", "task"},   {"stateProject", "state"},
    {"state", "state"},       {"ids", "state"},
    {"team", "team"},         {"privat", "privat"},
    {"meetingroom", "room"},  {"meet", "room"},
    {"meeting", "room"},      {"invitation", "room"},
    {"folder", "folder"},     {"file", "file"},
    {"files", "file"},        {"doc", "wall"},
    {"wall", "wall"},         {"workspace", "wall"},
    {"sprint", "tag"},        {"tags", "tag"},
    {"messageId", "message"}, {"parentId", "message"},
    {"videocall", "call"},    {"sync", "calendar"},
    {"account", "calendar"},  {"notification", "notification"},
    {"aiconversation", "ai"}, {"sessionId", "speech"},
    {"user", "grace"},        {"kick", "grace"},
    {"users", "grace"},       {"assignees", "grace"},
    {"invited", "grace"},     {"accepted", "grace"},
    {"rejected", "grace"},    {"freelancer", "grace"},
    {"tasks", "task"},
};

// An `id` argument names a record of the type the operation answers.
const std::map<std::string, std::string, std::less<>> kRecordOfType = {
    {"Task", "task"},       {"TrackingTime", "time_entry"}, {"Tag", "tag"},
    {"Message", "message"}, {"Reaction", "reaction"},       {"Wall", "wall"},
    {"Event", "event"},     {"ConversationAi", "ai"},       {"User", "ada"},
    {"Setting", "setting"}, {"InvitedUser", "guest"},       {"Project", "space"},
    {"File", "file"},       {"Folder", "folder"},           {"Meetingroom", "room"},
    {"Team", "ada"},        {"Videocall", "call"},          {"AuthPayload", "ada"},
};

// Introspection wraps list and non-null types in ofType, so [Task!]! unwinds three levels down to
// Task.
std::string return_type(const json& ref) {
  return ref["ofType"].is_null() ? ref["name"].get<std::string>() : return_type(ref["ofType"]);
}

IdentifierFor identifiers_of(const SeededTeam& alpha) {
  // Captures the team by reference, so the function must not outlive the SeededTeam. An `id`
  // argument is resolved by the return type, any other argument by its own name.
  return [&alpha](const SchemaOperation& op, const SchemaArgument& a) -> std::string {
    std::string kind;
    if (a.name == "id") {
      auto it = kRecordOfType.find(return_type(op.type));
      if (it != kRecordOfType.end()) kind = it->second;
    } else if (auto it = kRecordOfArgument.find(a.name); it != kRecordOfArgument.end()) {
      kind = it->second;
    }
    // Users are fields of their own on the team, while every other kind is looked up in its id
    // map.
    if (kind == "ada") return alpha.ada;
    if (kind == "grace") return alpha.grace;
    auto record = alpha.id.find(kind);
    return record == alpha.id.end() ? "" : record->second;
  };
}

// The rows of every table, one text per row, to see what an operation wrote or removed.
std::set<std::string> stored_rows(InProcessService& s) {
  // Each row becomes one text: the table name, then column=value pairs. Nulls leave the value
  // empty and blobs show only their length, so whole rows can be compared as sets.
  std::set<std::string> rows;
  for (const auto& table :
       s.db().query(TestDatabase::postgres()
                        ? "SELECT table_name AS name FROM information_schema.tables WHERE "
                          "table_schema = current_schema()"
                        : "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                          "'sqlite_%' AND name NOT LIKE '%_fts%'")) {
    const std::string name = store::text(table, "name");
    // Table names are quoted because they come from the catalogue rather than fixed text.
    for (const auto& row : s.db().query("SELECT * FROM \"" + name + "\"")) {
      std::string line = name;
      for (const auto& [column, value] : row) {
        line += "|" + column + "=";
        if (auto* t = std::get_if<std::string>(&value))
          line += *t;
        else if (auto* i = std::get_if<std::int64_t>(&value))
          line += std::to_string(*i);
        else if (auto* d = std::get_if<double>(&value))
          line += std::to_string(*d);
        else if (auto* b = std::get_if<store::Blob>(&value))
          line += std::to_string(b->size());
      }
      // A set, so identical rows collapse and the order of tables and rows does not matter.
      rows.insert(line);
    }
  }
  return rows;
}

// What of Alpha's hidden records a text shows: their ids, and their marker texts (for Tom the
// team's own name is no secret).
std::vector<std::string> shown(const std::string& text, const std::set<std::string>& hidden,
                               bool team_visible) {
  std::vector<std::string> out;
  // Any occurrence of a hidden id anywhere in the text counts, whatever field it sits in.
  for (const auto& id : hidden)
    if (text.find(id) != std::string::npos) out.push_back(id);
  const std::string marker = kSecretMarker;
  // Each occurrence of the marker is reported with the 16 characters after it; searching from at +
  // 1 catches back-to-back occurrences too.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    std::string what = text.substr(at, marker.size() + 16);
    // For Tom, text starting with the marker followed by -team names his own team and is no
    // finding.
    if (!(team_visible && what.rfind(marker + "-team", 0) == 0)) out.push_back(what);
  }
  return out;
}

// Rows removed or written by an operation that concern a hidden record.
std::vector<std::string> changed(const std::set<std::string>& before,
                                 const std::set<std::string>& after,
                                 const std::set<std::string>& hidden, bool team_visible) {
  std::vector<std::string> out;
  // A row present only in the first set is reported. An edit therefore shows twice: its old text
  // as removed and its new text as written. Only rows exposing a hidden id or marker count, cut to
  // 160 characters.
  auto check = [&](const std::set<std::string>& from, const std::set<std::string>& to,
                   const char* how) {
    for (const auto& row : from)
      if (!to.count(row) && !shown(row, hidden, team_visible).empty())
        out.push_back(std::string(how) + " " + row.substr(0, 160));
  };
  check(before, after, "removed");
  check(after, before, "wrote");
  return out;
}

// Ada changes one record of each kind, so that live feeds have something to deliver.
void alpha_changes(InProcessService& s, const SeededTeam& a) {
  // at() throws if the seeded team lacks a kind.
  auto id = [&](const char* kind) { return a.id.at(kind); };
  const std::pair<const char*, json> changes[] = {
      {"mutation($id: ID!) { ediTask(id: $id, name: \"alpha-secret-task-2\") { id } }",
       {{"id", id("task")}}},
      {"mutation($p: ID, $b: String) { setMessage(project: $p, type: \"text\", body: $b) { id } }",
       {{"p", id("space")}, {"b", paragraph("alpha-secret-m")}}},
      {"mutation($p: ID, $b: String) { setMessage(privat: $p, type: \"text\", body: $b) { id } }",
       {{"p", id("privat")}, {"b", paragraph("alpha-secret-m")}}},
      {"mutation($m: ID!) { setReaction(messageId: $m, emoji: \"alpha-secret-r\") { id } }",
       {{"m", id("message")}}},
      {"mutation($w: ID!) { updateWall(wall: $w, title: \"alpha-secret-wall-2\") { id } }",
       {{"w", id("wall")}}},
      {"mutation($f: ID!) { ediFile(file: $f, name: \"alpha-secret-file-2\") { id } }",
       {{"f", id("file")}}},
      {"mutation($f: ID) { ediFolder(folder: $f, name: \"alpha-secret-folder-2\") { id } }",
       {{"f", id("folder")}}},
      {"mutation($e: ID!) { ediEvent(id: $e, title: \"alpha-secret-event-2\") { id } }",
       {{"e", id("event")}}},
      {"mutation($p: ID!) { ediProject(id: $p, name: \"alpha-secret-space-2\") { id } }",
       {{"p", id("space")}}},
  };
  for (const auto& [document, variables] : changes) {
    json r = s.run(a.ada, document, variables);
    // Every change must succeed; otherwise a silent feed could stem from a failed change rather
    // than a refusal.
    EXPECT_FALSE(r.contains("errors")) << document << " " << r.dump();
  }
  // Runs without a session, as the guest path of setInvited expects; its answer is not checked.
  s.run("", "mutation($r: ID!) { setInvited(meetingroom: $r, name: \"alpha-secret-g\") { id } }",
        {{"r", id("room")}});
}

// The result of one probe. For Zed and Tom each finding is a failure; for Ada the findings are the
// proof that the call reached her records.
struct Probe {
  std::string label;
  std::vector<std::string> findings;
  bool names_record = false;     // an identifier went into the call
  bool not_implemented = false;  // the service refuses the field as not served
};

// Calls that name one of Ada's records and still answer her nothing of it, and why.
const std::pair<const char*, const char*> kOwnerReachesNothing[] = {
    {"getReport(projects)", "answers activity counts, never records"},
    {"getMessages(invitation)", "an invitation has no chat of its own"},
    {"getWorkspace", "answers shared documents only"},
    {"signedDownloadPublicURL", "answers shared files only"},
    {"getFiles(project)", "lists the files outside folders and tasks"},
    {"getSearch(space)", "needs a search text"},
    {"getReports(project)", "the seeded team has no daily report"},
    {"syncFeatureCalendar(sync)", "the seeded account is a Google account, not a feature feed"},
};

bool owner_reaches_nothing(const std::string& label) {
  // Matches the label prefix plus a space, so "getFiles(project)" covers "getFiles(project) as
  // Ada" but not getFiles with another identifier; "getWorkspace" covers only the variant without
  // an optional identifier.
  for (const auto& [call, why] : kOwnerReachesNothing)
    if (label.rfind(std::string(call) + " ", 0) == 0) return true;
  return false;
}

// One call of one operation by `who` on a freshly seeded service.
Probe probe(const json& schema, const SchemaOperation& op, const std::string& optional_id,
            Caller who) {
  const bool as_tom = who == Caller::Teammate;
  // Each probe seeds a fresh service, so one probe's writes cannot affect the next.
  InProcessService s;
  SeededTeam alpha(s);
  const std::string caller = who == Caller::Teammate ? alpha.tom
                             : who == Caller::Owner  ? alpha.ada
                                                     : alpha.zed;
  // Ada's run uses Zed's hidden set, so her findings are exactly what would count as a leak to a
  // stranger.
  const std::set<std::string> hidden = alpha.hidden_from(as_tom ? alpha.tom : alpha.zed);
  OperationRequest request = build_request(schema, op, identifiers_of(alpha), optional_id);
  // Builds a label such as "getFiles(project) as Ada", which the owner exceptions match against.
  Probe p{op.field + (optional_id.empty() ? "" : "(" + optional_id + ")") +
              (who == Caller::Teammate ? " as Tom"
               : who == Caller::Owner  ? " as Ada"
                                       : " as Zed"),
          {}};
  // build_request could not fill some argument from the seeded records, so the probe cannot run
  // meaningfully.
  if (!request.missing_argument.empty()) {
    p.findings.push_back("no seeded record for argument " + request.missing_argument);
    return p;
  }
  for (const auto& a : op.arguments)
    if (request.variables.contains(a.name) && a.type.dump().find("\"ID\"") != std::string::npos)
      p.names_record = true;
  // Rows are captured before the call so that whatever it wrote or removed shows up in the
  // comparison below.
  const std::set<std::string> before = stored_rows(s);
  std::string answer;
  std::unique_ptr<InProcessService::Subscription> feed;
  if (op.kind == "subscription") {
    try {
      feed = s.subscribe(caller, request.document, request.variables);
    } catch (const gql::FieldError&) {
      // refused
    } catch (const std::runtime_error& e) {
      p.findings.push_back(std::string("invalid probe: ") + e.what());
      return p;
    }
  } else {
    json response = s.run(caller, request.document, request.variables);
    for (const auto& e : response.value("errors", json::array()))
      if (!e.contains("path"))
        p.findings.push_back("invalid probe: " + e.dump() + " for " + request.document);
    answer = response.dump();
    p.not_implemented = answer.find("NOT_IMPLEMENTED") != std::string::npos;
  }
  // Compared before alpha_changes runs, so Ada's own edits below are not counted as the
  // operation's writes.
  for (const auto& what : changed(before, stored_rows(s), hidden, as_tom))
    p.findings.push_back(what);
  if (feed) {
    // Once the feed is open, Ada changes her records; every delivered event joins the answer, so a
    // leak through the feed is caught like one in a response.
    alpha_changes(s, alpha);
    for (const auto& event : feed->events()) answer += event.dump();
  }
  for (const auto& what : shown(answer, hidden, as_tom))
    p.findings.push_back("answer shows " + what);
  return p;
}

class CrossTeamMatrix : public ::testing::Test {
 protected:
  // The schema is read once per suite by an unrelated user; the heap copy lives until
  // TearDownTestSuite.
  static void SetUpTestSuite() {
    InProcessService s;
    std::string user = s.user("Reader");
    schema_ = new json(s.data(user, schema_introspection_query())["__schema"]);
  }
  static void TearDownTestSuite() {
    delete schema_;
    schema_ = nullptr;
  }

  // Every probe of every operation, one per optional identifier argument.
  void run_matrix(Caller who) {
    const bool as_tom = who == Caller::Teammate;
    for (const auto& op : read_operations(*schema_)) {
      if (exempt(op.field, as_tom)) continue;
      // Mutations without an identifier cannot be aimed at Alpha, so each must carry an exemption
      // with its reason; queries without one are still probed.
      if (!op.takes_identifier && op.kind == "mutation") {
        ADD_FAILURE() << op.field << " takes no identifier: exempt it with a reason";
        continue;
      }
      std::vector<std::string> variants = optional_identifiers(op);
      // The empty variant comes first: the call with required arguments only, then one call per
      // optional identifier argument.
      variants.insert(variants.begin(), "");
      for (const auto& v : variants) {
        Probe p;
        try {
          p = probe(*schema_, op, v, who);
        } catch (const std::exception& e) {
          p.label = op.field + "(" + v + ")";
          p.findings.push_back(std::string("the probe threw: ") + e.what());
        }
        for (const auto& f : p.findings)
          if (f.rfind("invalid probe", 0) == 0 || f.rfind("the probe threw", 0) == 0 ||
              f.rfind("no seeded record", 0) == 0)
            ADD_FAILURE() << p.label << ": " << f;
        if (who == Caller::Owner) {
          // For Ada only served queries that name a record are checked: each must show at least
          // one hidden item unless listed as reaching nothing. Her mutations and feeds go
          // unchecked.
          if (op.kind == "query" && p.names_record && !p.not_implemented && p.findings.empty() &&
              !owner_reaches_nothing(p.label))
            ADD_FAILURE() << p.label << " reaches nothing";
          continue;
        }
        // For Zed and Tom every finding is a leak or a foreign change.
        for (const auto& f : p.findings) ADD_FAILURE() << p.label << ": " << f;
      }
    }
  }

  static json* schema_;
};

json* CrossTeamMatrix::schema_ = nullptr;

TEST_F(CrossTeamMatrix, EveryExemptionNamesAnOperationOfTheSchema) {
  // An exemption left behind by a renamed or removed operation fails here.
  std::set<std::string> fields;
  for (const auto& op : read_operations(*schema_)) fields.insert(op.field);
  for (const auto& e : kExemptions) EXPECT_TRUE(fields.count(e.field)) << e.field;
}

TEST_F(CrossTeamMatrix, AnotherTeamsMemberGetsAndChangesNothing) {
  // Zed of team Beta must neither see nor change anything of Alpha's.
  run_matrix(Caller::Stranger);
}

TEST_F(CrossTeamMatrix, ATeammateOutsideTheSpaceAndChatGetsAndChangesNothingOfThem) {
  // Tom shares the team but neither the space nor the chat, so only the team's own name may reach
  // him.
  run_matrix(Caller::Teammate);
}

TEST_F(CrossTeamMatrix, TheOwnerReachesHerRecordsThroughTheSameCalls) {
  // The same calls as Ada must reach her records, so silence in the other two runs means refusal,
  // not a broken probe.
  run_matrix(Caller::Owner);
}

}  // namespace
}  // namespace brisklane::testing
